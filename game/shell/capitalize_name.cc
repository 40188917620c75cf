/*
 * Works on the string in place, ASCII letters only; the cut comes last, so blanks already squeezed
 * out don't use up the 24 characters.
 */
#include "game/shell/capitalize_name.h"

void CapitalizeName(std::string& name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (size_t i = 0; i < name.size(); ++i) {
    if ((i == 0 || name[i - 1] == ' ') && name[i] >= 'a' && name[i] <= 'z') {
      name[i] = static_cast<char>(name[i] - 'a' + 'A');
    }
  }
  // Three blanks take two passes.
  for (size_t pair = name.find("  "); pair != std::string::npos; pair = name.find("  ")) {
    name.erase(pair, 1);
  }
  if (name.size() > 24) name.resize(24);
}

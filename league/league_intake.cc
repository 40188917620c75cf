/*
 * Checks file names as unsigned bytes, so that bytes from 128 up do not pass for control
 * characters.
 */
#include "league/league_intake.h"

namespace league {

bool NameHasControlCharacters(std::string_view name) {
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return true;
  }
  return false;
}

}  // namespace league

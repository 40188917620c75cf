/*
 * Turns one NAME=VALUE line into a change of OptionalSettings. ApplySettingLine trims the line,
 * splits it and looks the name up in kRows, whose function pointer checks the value and stores it.
 * A refused value leaves the settings as they were, and the result is then a complaint instead of
 * an empty string.
 */
#include "config/optional_settings.h"

#include <array>

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // Without this, substr would get npos as its start and throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// A switch: ON or OFF in any letter case.
template <bool OptionalSettings::*field>
bool ApplySwitch(std::string_view value, OptionalSettings& settings) {
  if (SameLetters(value, "ON")) {
    settings.*field = true;
  } else if (SameLetters(value, "OFF")) {
    settings.*field = false;
  } else {
    return false;
  }
  return true;
}

// A file's path, or OFF for none. A file named OFF is still ./OFF.
bool ApplyLogFile(std::string_view value, OptionalSettings& settings) {
  if (value.empty()) return false;
  for (const char c : value) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 paths, from counting as negative and being
    // refused.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  settings.Log = SameLetters(value, "OFF") ? std::string() : std::string(value);
  return true;
}

constexpr std::array kRows = {
    OptionalSettingRow{"SHELL", "ON or OFF", ApplySwitch<&OptionalSettings::Shell>},
    OptionalSettingRow{"LOG", "PATH or OFF", ApplyLogFile},
    OptionalSettingRow{"NODEPLAY", "ON or OFF", ApplySwitch<&OptionalSettings::NodePlay>},
};

}  // namespace

std::span<const OptionalSettingRow> OptionalSettingRows() { return kRows; }

std::string ApplySettingLine(std::string_view line, int lineNumber, OptionalSettings& settings) {
  const std::string_view text = Trimmed(line);
  if (text.empty() || text.front() == ';' || text.front() == '#') return {};
  const std::string where = "TAVDOR.CFG line " + std::to_string(lineNumber) + ": ";
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return where + "not NAME=VALUE, ignored";
  }
  const std::string_view name = Trimmed(text.substr(0, equals));
  // Only the first "=" splits, so LOG=a=b gives the path "a=b".
  const std::string_view value = Trimmed(text.substr(equals + 1));
  for (const OptionalSettingRow& row : kRows) {
    if (row.name != name) continue;
    if (row.apply(value, settings)) return {};
    return where + std::string(name.substr(0, 40)) + " takes " + std::string(row.takes) +
           ", ignored";
  }
  // The name can be as long as the file's line; taking at most 40 characters keeps the complaint
  // short. "=ON" ends here with an empty name.
  return where + "unknown setting " + std::string(name.substr(0, 40)) + ", ignored";
}

// The game's reading of "TAVDOR.CFG" at start-up.
#include <algorithm>

#include "config/config.h"
#include "config/config_reading.h"
#include "platform/files.h"
#include "platform/text_file.h"

using namespace config_reading;

namespace {

// Keeps the low 16 bits, as arithmetic on the door's 16-bit fields does.
int16_t Low16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Line 14: blanks anywhere are dropped before the number is converted.
void ReadPagingHours(platform::TextReader& file, Config& config, DoorSettings& door) {
  std::string text = file.ReadLine(kGamePagingLength);
  std::erase(text, ' ');
  int32_t hours = 0;
  if (!platform::ParseLongint(text, hours)) return;
  door.PageHours = Low16(hours);
  config.PagingHours = static_cast<uint8_t>(hours);
}

}  // namespace

CallerCharset ParseCallerCharset(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return CallerCharset::kAuto;
  const std::string word = Upper(text.substr(first, text.find_last_not_of(" \t") - first + 1));
  if (word == "CP437") return CallerCharset::kCp437;
  if (word == "UTF-8" || word == "UTF8") return CallerCharset::kUtf8;
  return CallerCharset::kAuto;
}

void ParsePagingStart(const std::string& text, int16_t& pageStart) {
  const std::string upper = Upper(text);
  // The first "M" must leave room for at least one character before "AM" or "PM".
  const size_t firstM = upper.find('M');
  if (firstM == std::string::npos || firstM < 2) return;
  int32_t hour = 0;
  if (const size_t am = upper.find("AM"); am != std::string::npos) {
    if (platform::ParseLongint(std::string_view(text).substr(0, am), hour)) {
      pageStart = Low16(Low16(hour) * 60);
    }
  } else if (const size_t pm = upper.find("PM"); pm != std::string::npos) {
    if (!platform::ParseLongint(std::string_view(text).substr(0, pm), hour)) hour = 0;
    if (Low16(hour) > 0) pageStart = Low16(Low16(hour) * 60 + 720);
  }
  // 1640, not 1440: the day's end as this door has always counted it.
  if (pageStart > 1640) pageStart = Low16(pageStart - 1640);
}

void ReadConfig(platform::TextReader& file, Config& config, DoorSettings& door) {
  ReadFirstTenLines(file, config, kGameSysopNameLength);
  if (ReadLineAndMinutes(file, config.TimeLimitLine, config.DefaultTimeLimit)) {
    door.TimeLimit = config.DefaultTimeLimit;
  }
  if (ReadLineAndMinutes(file, config.TimeUsedLine, config.DefaultTimeUsed)) {
    door.MinutesUsed = config.DefaultTimeUsed;
  }
  config.PagingStart = file.ReadLine(kGamePagingLength);
  ParsePagingStart(config.PagingStart, door.PageStart);
  ReadPagingHours(file, config, door);
  config.UseRts = IsOn(file.ReadLongint());
  file.SkipLine();
  config.UseCts = IsOn(file.ReadLongint());
  file.SkipLine();
  ReadExemptLine(file, config);
  ReadCharsetLine(file, config);
  ReadSettingLines(file, config);
  // An empty name would be found in every player's name.
  if (!config.HasExemptLine || config.ExemptName.empty()) config.ExemptName = kDefaultExemptName;
}

bool ReadConfig(Config& config, DoorSettings& door) {
  platform::TextReader file;
  if (!file.Open(platform::NativePath(kConfigFileName))) return false;
  ReadConfig(file, config, door);
  return true;
}

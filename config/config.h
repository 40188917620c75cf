#pragma once
// "TAVDOR.CFG": one value per line in a fixed order, shared by the game (which reads it once
// at start-up) and setup (which loads, edits and rewrites it).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/optional_settings.h"

namespace platform {
class TextReader;
}

inline constexpr const char* kConfigFileName = "TAVDOR.CFG";
inline constexpr const char* kDefaultExemptName = "Zed Quarrow";

// What the caller's terminal shows: asked of the terminal at the start of a call (AUTO), or
// fixed by the sysop for terminals that answer wrongly.
enum class CallerCharset { kAuto, kCp437, kUtf8 };

struct Config {
  std::string Reserved;                          // line 1
  int16_t ComPort = 1;                           // line 2
  int32_t DefaultBaud = 2400;                    // line 3
  std::string SysopName = "Jack Sysop";          // line 4
  std::string BbsName = "Doors R US BBS";        // line 5
  std::string BbsDirectory = "C:\\BBS\\Vostle";  // line 6
  std::string DropFileName = "Dorinfo1.DEF";     // line 7
  int16_t FirstNameLine = 7;                     // line 8
  int16_t LastNameLine = 8;                      // line 9
  int16_t BaudLine = 5;                          // line 10
  int16_t TimeLimitLine = 12;                    // line 11, first number
  int16_t DefaultTimeLimit = 0;                  // line 11, second number when the first is 0
  int16_t TimeUsedLine = 0;                      // line 12, first number
  int16_t DefaultTimeUsed = 3;                   // line 12, second number when the first is 0
  std::string PagingStart = "9am";               // line 13
  uint8_t PagingHours = 12;                      // line 14
  bool UseRts = true;                            // line 15
  bool UseCts = true;                            // line 16
  // Line 18 (after the empty line 17): the player whose resignation is not counted as a loss.
  // Absent in older files, where the built-in name holds.
  std::string ExemptName = kDefaultExemptName;
  // Whether the file read had a line 18 (even an empty one): setup writes the line back only
  // then, or when the name differs from the built-in one, so that a new file keeps 17 lines.
  bool HasExemptLine = false;
  // Line 19: the callers' character set, "CP437", "UTF-8" or "AUTO", kept as the file has it
  // (setup carries it through); absent or anything else is AUTO.
  std::string Charset;
  bool HasCharsetLine = false;
  // Lines 20 on, as they stand (setup writes them back unchanged), the settings they give, and
  // one complaint for each line the door does not understand.
  std::vector<std::string> SettingLines;
  OptionalSettings Settings;
  std::vector<std::string> SettingComplaints;

  bool operator==(const Config&) const = default;
};

// The character set line 19 names: letter case and blanks around the word do not count.
CallerCharset ParseCallerCharset(const std::string& text);

// The door's values that the configuration sets: the caller's default time and minutes used,
// and the paging window. They come in with the door's current values, which stand where the
// file gives nothing usable.
struct DoorSettings {
  int16_t PageStart = 420;
  int16_t PageHours = 15;
  int16_t TimeLimit = 5;
  int16_t MinutesUsed = 0;
};

// The game's reader: false when the file cannot be opened (nothing is changed then).
bool ReadConfig(Config& config, DoorSettings& door);
// The same reading rules on an opened file.
void ReadConfig(platform::TextReader& file, Config& config, DoorSettings& door);
// Converts a paging start such as "9am" into minutes after midnight in pageStart; a text without
// an hour before its "am" or "pm" leaves it as it was.
void ParsePagingStart(const std::string& text, int16_t& pageStart);

// The file setup loaded, as it stood: its lines (without their line ends, up to a Ctrl-Z) and,
// for each line setup writes, what setup would write for the value it read there. A line whose
// value is still the one read is written back exactly as it stood, so that setup changes
// nothing it did not edit (a hand-written line longer than setup's field, blanks, a number
// written another way); lines after the ones setup knows stay as well.
struct ConfigSource {
  std::vector<std::string> lines;
  std::vector<std::string> values;
};

// Setup's loader: the new-file values, replaced by the file's when there is one, and what the
// file held in source when asked. False when a file was found but could not be opened.
bool LoadConfig(Config& config, ConfigSource* source = nullptr);
// Setup's reading of an opened file over the values config already holds.
void LoadConfig(platform::TextReader& file, Config& config);
// The source of a file's bytes that loaded into config.
ConfigSource SourceOf(std::string_view bytes, const Config& config);
// Setup's writer: the whole file anew, CR LF lines, under the name an existing file has, with
// the lines of source whose values did not change. False when it could not be written.
bool SaveConfig(const Config& config, const ConfigSource* source = nullptr);
// The bytes SaveConfig writes.
std::string ConfigFileText(const Config& config, const ConfigSource* source = nullptr);

#pragma once
// What the game's reader and setup's loader share: the limits of the file's text lines and the
// lines both programs read alike.
#include <cstddef>
#include <cstdint>

#include "config/config.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace config_reading {

// Setup's limits, which are also what setup writes.
inline constexpr size_t kNameLength = 25;             // lines 1, 4 and 5
inline constexpr size_t kDropFileNameLength = 13;     // line 7
inline constexpr size_t kSetupPagingStartLength = 4;  // line 13
// Line 6 in both programs: a folder as long as the system takes.
inline constexpr size_t kDirectoryLength = platform::kMaxPathLength;
// The game's wider limits.
inline constexpr size_t kGameSysopNameLength = 255;  // line 4
inline constexpr size_t kGamePagingLength = 5;       // lines 13 and 14
inline constexpr size_t kExemptNameLength = 255;     // line 18, in both programs
inline constexpr size_t kCharsetLength = 255;        // line 19, in both programs
// Lines 20 on, in both programs: room for a setting that names a path.
inline constexpr size_t kSettingLineLength = platform::kMaxPathLength + 64;

// A handshaking line is on for 1; only the low 8 bits of the number count.
bool IsOn(int32_t number);

// Lines 1 to 10, the same in both programs but for the sysop name's limit (line 4).
void ReadFirstTenLines(platform::TextReader& file, Config& config, size_t sysopNameLength);

// Lines 11 and 12: a drop-file line number and, only when that is 0, the default minutes from
// the same line; then the rest of the line is skipped. True when the minutes were read.
bool ReadLineAndMinutes(platform::TextReader& file, int16_t& line, int16_t& minutes);

// After line 16: skips the empty line 17 and reads line 18 as it stands, noting whether the
// file had one.
void ReadExemptLine(platform::TextReader& file, Config& config);

// After line 18: line 19 as it stands, noting whether the file had one.
void ReadCharsetLine(platform::TextReader& file, Config& config);

// After line 19: every line to the file's end, as settings.
void ReadSettingLines(platform::TextReader& file, Config& config);

}  // namespace config_reading

#pragma once
// The door's small text and time utilities.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clock.h"
#include "platform/video_memory.h"

// The clock as exactly six characters of 12-hour text: " 9:05a", "12:30p", "12:00a".
std::string TimeOfDayText(const platform::DateTime& now);
// mm/dd/yy.
std::string DateText(const platform::DateTime& now);
std::string NumberText(int32_t value);
std::string UpperText(std::string_view text);
// One cell of video memory (column 1-80, row 1-25): character and attribute.
std::pair<uint8_t, uint8_t> ScreenCell(const platform::VideoMemory& video, int column, int row);
// The characters of one row from the first to the last column; empty when last < first.
std::string ScreenRowText(const platform::VideoMemory& video, int first, int last, int row);

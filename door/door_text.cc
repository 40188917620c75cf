/*
 * Turns clock values, numbers and video memory cells into plain strings for the door, keeping no
 * state between calls.
 */
#include "door/door_text.h"

#include <cstdio>

std::string TimeOfDayText(const platform::DateTime& now) {
  int hour = now.hour % 12;
  // Hours 0 and 12 both leave remainder 0 and show as 12; only the letter tells midnight from
  // noon.
  if (hour == 0) hour = 12;
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%02d%c", hour, now.minute % 60, now.hour < 12 ? 'a' : 'p');
  return text;
}

std::string DateText(const platform::DateTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.month % 100, now.day % 100,
                now.year % 100);
  return text;
}

std::string NumberText(int32_t value) { return std::to_string(value); }

std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::pair<uint8_t, uint8_t> ScreenCell(const platform::VideoMemory& video, int column, int row) {
  // A cell off the screen reads as zeros, so ScreenRowText may run past column 80 and gets NUL
  // characters there, not blanks.
  if (column < 1 || column > platform::kScreenColumns || row < 1 || row > platform::kScreenRows) {
    return {0, 0};
  }
  return {video.Char(column, row), video.Attr(column, row)};
}

std::string ScreenRowText(const platform::VideoMemory& video, int first, int last, int row) {
  std::string text;
  for (int c = first; c <= last; ++c)
    text.push_back(static_cast<char>(ScreenCell(video, c, row).first));
  return text;
}

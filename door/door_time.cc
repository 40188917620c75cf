// The caller's clock: the minute of the day and the minutes left, with both midnight rules.
#include <cstdlib>

#include "door/door.h"

namespace {

// A number in a text of digits with leading blanks; a text that is no number counts as 0.
int TextNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

int16_t Door::MinuteOfDay() {
  const std::string t = TimeOfDayText();
  int h = TextNumber(t.substr(0, 2));
  if (h == 12 && t[5] == 'a') h = 0;
  h *= 60;
  if (t[5] == 'p' && t.substr(0, 2) != "12") h += 720;
  int m = h + TextNumber(t.substr(3, 2));
  if (m < 0) m = 0;
  if (m == 0) StartMinute = 0;
  return static_cast<int16_t>(m);
}

int16_t Door::MinutesLeft() {
  const int now = MinuteOfDay();
  int left = TimeLimit - MinutesUsed - (now - StartMinute);
  if (left > TimeLimit) {
    left = TimeLimit;
    StartMinute = MinuteOfDay();
  }
  if (left < 0) left = 0;
  return static_cast<int16_t>(left);
}

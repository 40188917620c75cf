/*
 * Plain functions without shared state that move a current choice to its neighbour and turn a
 * paging time text into an hour and back. PagingHourOf takes the digits before the suffix through
 * ParseDecimal and falls back to a fixed hour when that fails. For hours 1 to 24, PagingText gives
 * a text that PagingHourOf reads back as the same hour.
 */
#include "setup/config_steps.h"

#include "setup/toolkit.h"

int SpeedPosition(int32_t speed) {
  for (size_t i = 0; i < kSpeedTable.size(); ++i) {
    if (kSpeedTable[i] == speed) return static_cast<int>(i);
  }
  return static_cast<int>(kSpeedTable.size()) - 1;
}

int WrapNext(int value, int low, int high) { return value + 1 > high ? low : value + 1; }

int WrapPrevious(int value, int low, int high) { return value - 1 < low ? high : value - 1; }

// Both tests run in one call: (99, 0) becomes (0, 1), and (0, 90) becomes (1, 0) with true.
bool StepPairUp(int16_t& line, int16_t& minutes) {
  if (line > 0) ++line;
  if (line > 99) line = 0;
  if (line == 0) {
    ++minutes;
    if (minutes > 90) {
      line = 1;
      minutes = 0;
      return true;
    }
  }
  return false;
}

bool StepPairDown(int16_t& line, int16_t& minutes) {
  if (line > 0) {
    --line;
    if (line < 1) {
      line = 0;
      minutes = 4;
    }
  }
  if (line == 0) {
    --minutes;
    if (minutes < 0) {
      line = 1;
      minutes = 0;
      return true;
    }
  }
  return false;
}

int PagingHourOf(std::string& text) {
  const std::string upper = UpperCase(text);
  int hour = 0;
  // The offset found in the upper-case copy cuts the original, so UpperCase must keep the length.
  // "11pm" gives 11 + 12 = 23.
  if (const size_t am = upper.find("AM"); am != std::string::npos) {
    return ParseDecimal(std::string_view(text).substr(0, am), hour) ? hour : 7;
  }
  if (const size_t pm = upper.find("PM"); pm != std::string::npos) {
    return (ParseDecimal(std::string_view(text).substr(0, pm), hour) ? hour : 1) + 12;
  }
  text = "7am";
  return 7;
}

std::string PagingText(int hour) {
  return hour <= 12 ? std::to_string(hour) + "am" : std::to_string(hour - 12) + "pm";
}

bool ParseDecimal(std::string_view text, int& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
    // Stopping here keeps the number from overflowing yet lets 32768 through for -32768; the
    // positive one is refused once the sign is known.
    if (number > 32768) return false;
  }
  if (negative) number = -number;
  if (number > 32767) return false;
  value = static_cast<int>(number);
  return true;
}

#pragma once
// The rules by which the configuration editor steps its choice values: the speed table, the
// pairs of a drop-file line number and defaulted minutes, the paging hour and plain ranges.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::array<int32_t, 9> kSpeedTable = {1200,  2400,  4800,  9600,  14400,
                                                       19200, 38400, 57600, 115200};

// Position in the speed table of the first entry equal to the speed; the last one (115200)
// when no entry equals it.
int SpeedPosition(int32_t speed);

// Value plus or minus one within [low, high], wrapping to the other end.
int WrapNext(int value, int low, int high);
int WrapPrevious(int value, int low, int high);

// A drop-file line number (1 to 99, or 0 for "defaulted") with its defaulted minutes (0 to
// 90), stepped as one sequence: the lines, then the minutes, then back to line 1. The result
// is true when the step went round to line 1 and the longer text must be blanked away.
bool StepPairUp(int16_t& line, int16_t& minutes);
bool StepPairDown(int16_t& line, int16_t& minutes);

// The paging start as an hour from 1 to 24 ("12am" is noon, hour 12; "12pm" is hour 24). A
// text with neither "AM" nor "PM" is set to "7am".
int PagingHourOf(std::string& text);
// The paging start text of an hour: "9am", "11pm".
std::string PagingText(int hour);

// A decimal integer with leading blanks allowed, as the run-time's conversion reads it; false
// when the text is empty, has other characters or does not fit 16 bits.
bool ParseDecimal(std::string_view text, int& value);

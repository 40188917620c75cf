#pragma once
// Date, time of day and pauses. A pause is part of the game's pacing; the fake clock advances
// at once, so that whole games run in milliseconds under test.
#include <cstdint>

namespace platform {

struct DateTime {
  int year = 1994;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;     // 0-23
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  int utcOffsetMinutes = 0;  // local time's offset from UTC, east positive
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  // Milliseconds on a steady count, for short waits that must not depend on the time of day.
  virtual int64_t SteadyMs() = 0;
  virtual void Pause(int milliseconds) = 0;
};

}  // namespace platform

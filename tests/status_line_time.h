#pragma once
// The minutes left and the clock as the sysop's status line shows them, for tests of the built
// programs on the real clock. The minutes left fall by one whenever the clock's minute turns,
// so what a time key did is judged against what the line showed before the key, less the
// minutes the clock turned between the two drawings: such a test holds whenever it runs.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct StatusTime {
  int left = -1;   // "Time:" on the status line
  int clock = -1;  // the clock's minute of the day, from its "hh:mm" with "a" or "p"
  bool Valid() const { return left >= 0 && clock >= 0; }
};

// The local clock's minute of the day, as the door's clock reads it.
inline int WallClockMinute() {
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  return local.tm_hour * 60 + local.tm_min;
}

// Minutes the clock turned from `from` to `to`, across midnight.
inline int MinutesBetween(int from, int to) { return ((to - from) % 1440 + 1440) % 1440; }

inline StatusTime ReadStatusTime(const std::string& statusLine) {
  StatusTime t;
  const size_t at = statusLine.find("Time:");
  if (at != std::string::npos) t.left = std::atoi(statusLine.c_str() + at + 5);
  for (size_t i = 0; i + 5 < statusLine.size(); ++i) {
    int hour = 0, minute = 0;
    char half = 0;
    if (statusLine[i + 2] != ':' ||
        std::sscanf(statusLine.c_str() + i, "%2d:%2d%c", &hour, &minute, &half) != 3 ||
        (half != 'a' && half != 'p') || hour < 1 || hour > 12 || minute > 59) {
      continue;
    }
    t.clock = (hour % 12 + (half == 'p' ? 12 : 0)) * 60 + minute;
    break;
  }
  return t;
}

// The line shows `added` minutes more than before (a key gave them), the clock's turns since
// then taken off.
inline bool AddedMinutes(const StatusTime& before, const StatusTime& now, int added) {
  return before.Valid() && now.Valid() &&
         now.left == before.left + added - MinutesBetween(before.clock, now.clock);
}

#pragma once
// When an idle wait wakes for the clock's next minute. Every program counts the clock's minute
// changes, so an idle one wakes once a minute; were all the doors of a large node to wake in
// the same millisecond, a caller's key at that moment would wait for all of them. Each process
// wakes at an offset of its own within the first second of the minute instead: the minute has
// surely turned by then, and the minute's work (the status line, the inactivity count, the time
// check) still runs in the minute it belongs to, at most a second late.
#include <cstdint>

namespace platform {

// 1 to 1000 milliseconds after the minute; consecutive process ids get offsets far apart.
int64_t MinuteWakeOffsetMs(long processId);

// From a wall-clock time in milliseconds to that offset after the start of the next minute.
int64_t MsUntilMinuteWake(int64_t wallMs, int64_t offsetMs);

}  // namespace platform

#pragma once
// The log of calls' last line when a signal ends the program at once (SIGINT, SIGQUIT, SIGUSR1,
// an alarm, a CPU limit, a real-time signal, a crash): the signal handler appends it, so
// everything it needs is made ready while the call runs, and writing it only formats numbers
// and calls open(), write() and close().
#include <cstdint>
#include <string>

namespace platform {

// The line to append to the file at path: the time, then head (what follows the time up to
// the reason, "node 3 Jane Caller: call end: "), then "signal SIGINT, after 1m05s". The call
// began at callStartMs on CLOCK_MONOTONIC; the local time is UTC with utcOffsetSeconds. An
// empty path arms nothing and takes back a line armed before.
void ArmSignalEndLine(const std::string& path, const std::string& head, int64_t callStartMs,
                      int utcOffsetSeconds);

// Formats the line for sig at the given times into out (at most size bytes, with its line
// end); its length, 0 when nothing is armed. Signal-safe.
size_t FormatSignalEndLine(int sig, int64_t epochSeconds, int64_t monotonicMs, char* out,
                           size_t size);

// Appends the armed line for sig, once; later calls write nothing. Signal-safe.
void WriteSignalEndLine(int sig);

// "SIGTERM", "SIGRTMIN+3": the name of a signal, into out (at least 16 bytes). Signal-safe.
const char* SignalName(int sig, char* out);

}  // namespace platform

/*
 * Appends a last line to a log when a signal arrives, from data laid ready beforehand.
 * ArmSignalEndLine copies the path, the line's head and the start time into fixed buffers;
 * WriteSignalEndLine later reads the clocks, has FormatSignalEndLine build the text on the stack
 * and writes it out. That path takes no lock and no heap memory, since the signal may have
 * interrupted code that holds either.
 */
#include "platform/signal_end_line.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

constexpr size_t kHeadSize = 512;

struct Armed {
  char path[PATH_MAX];
  char head[kHeadSize];
  int64_t callStartMs;
  int utcOffsetSeconds;
};

// Two slots: arming fills the one the handler does not read, then switches, so that a signal
// in the middle of arming finds a whole line.
Armed slots[2];
volatile std::sig_atomic_t current = -1;  // the slot in force, -1 for none
// Allows one line per arming: the first signal sets it, the next arming clears it.
volatile std::sig_atomic_t written = 0;

struct Names {
  int sig;
  const char* name;
};
// Searched by hand, as strsignal is not async-signal-safe.
constexpr Names kNames[] = {
    {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
    {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"},     {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
    {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"},     {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
    {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},     {SIGTERM, "SIGTERM"}, {SIGSTKFLT, "SIGSTKFLT"},
    {SIGCHLD, "SIGCHLD"}, {SIGCONT, "SIGCONT"},     {SIGSTOP, "SIGSTOP"}, {SIGTSTP, "SIGTSTP"},
    {SIGTTIN, "SIGTTIN"}, {SIGTTOU, "SIGTTOU"},     {SIGURG, "SIGURG"},   {SIGXCPU, "SIGXCPU"},
    {SIGXFSZ, "SIGXFSZ"}, {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGWINCH, "SIGWINCH"},
    {SIGIO, "SIGIO"},     {SIGPWR, "SIGPWR"},       {SIGSYS, "SIGSYS"},
};

// A small writer into a fixed buffer; what does not fit is cut.
struct Out {
  char* at;
  char* end;
  void Put(const char* text) {
    while (*text != '\0' && at < end) *at++ = *text++;
  }
  void Char(char c) {
    if (at < end) *at++ = c;
  }
  // width digits, zeros in front.
  void Number(int64_t value, int width) {
    // Digits come out lowest first and are then put in reverse: 7 at width 2 is stored as 7, 0 and
    // written 07. value must not be negative.
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0 && n < 23);
    while (n < width && n < 23) digits[n++] = '0';
    while (n > 0) Char(digits[--n]);
  }
};

// Days since 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's
// civil_from_days).
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
  // Counts from 0000-03-01 instead, so that a leap day falls at the end of its year. Day 0 becomes
  // 719468: era 4, year 369 of it, day 306, mp 10, which is 1 January 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

// Returns either a constant of the table or out, so use the result, not out. out needs 16 bytes:
// 15 characters and the closing zero.
const char* SignalName(int sig, char* out) {
  for (const Names& n : kNames) {
    if (n.sig == sig) return n.name;
  }
  Out o{out, out + 15};
  if (sig >= SIGRTMIN && sig <= SIGRTMAX) {
    o.Put("SIGRTMIN");
    if (sig > SIGRTMIN) {
      o.Char('+');
      o.Number(sig - SIGRTMIN, 1);
    }
  } else {
    o.Put("signal ");
    o.Number(sig < 0 ? 0 : sig, 1);
  }
  *o.at = '\0';
  return out;
}

void ArmSignalEndLine(const std::string& path, const std::string& head, int64_t callStartMs,
                      int utcOffsetSeconds) {
  // A path that does not fit with its closing zero disarms, rather than being cut to name another
  // file.
  if (path.empty() || path.size() >= PATH_MAX) {
    current = -1;
    return;
  }
  const int next = current == 0 ? 1 : 0;
  Armed& slot = slots[next];
  std::memcpy(slot.path, path.c_str(), path.size() + 1);
  const size_t headSize = head.size() < kHeadSize - 1 ? head.size() : kHeadSize - 1;
  std::memcpy(slot.head, head.data(), headSize);
  slot.head[headSize] = '\0';
  slot.callStartMs = callStartMs;
  slot.utcOffsetSeconds = utcOffsetSeconds;
  // Switched only once the slot is complete; any earlier, a signal could read a half-filled one.
  current = next;
  written = 0;
}

size_t FormatSignalEndLine(int sig, int64_t epochSeconds, int64_t monotonicMs, char* out,
                           size_t size) {
  const int at = current;
  if (at < 0 || size == 0) return 0;
  const Armed& slot = slots[at];
  Out o{out, out + size - 1};  // room for the line end
  const int64_t local = epochSeconds + slot.utcOffsetSeconds;
  // Rounds down before 1970 too: local -1 gives day -1, second 86399.
  const int64_t days = (local >= 0 ? local : local - 86399) / 86400;
  const int64_t secondOfDay = local - days * 86400;
  int64_t year;
  int month, day;
  CivilFromDays(days, year, month, day);
  // 2027-01-03T14:05:09+01:00
  o.Number(year, 4);
  o.Char('-');
  o.Number(month, 2);
  o.Char('-');
  o.Number(day, 2);
  o.Char('T');
  o.Number(secondOfDay / 3600, 2);
  o.Char(':');
  o.Number(secondOfDay / 60 % 60, 2);
  o.Char(':');
  o.Number(secondOfDay % 60, 2);
  // The sign is written apart from the digits: -19800 seconds is 330 minutes, shown as -05:30.
  const int offsetMinutes =
      (slot.utcOffsetSeconds < 0 ? -slot.utcOffsetSeconds : slot.utcOffsetSeconds) / 60;
  o.Char(slot.utcOffsetSeconds < 0 ? '-' : '+');
  o.Number(offsetMinutes / 60, 2);
  o.Char(':');
  o.Number(offsetMinutes % 60, 2);
  o.Char(' ');
  o.Put(slot.head);
  char name[16];
  o.Put("signal ");
  o.Put(SignalName(sig, name));
  o.Put(", after ");
  // Both times must come from the same clock; a start later than now counts as 0. 125000 ms gives
  // 2m05s.
  const int64_t lasted =
      monotonicMs > slot.callStartMs ? (monotonicMs - slot.callStartMs) / 1000 : 0;
  o.Number(lasted / 60, 1);
  o.Char('m');
  o.Number(lasted % 60, 2);
  o.Char('s');
  *o.at++ = '\n';
  return static_cast<size_t>(o.at - out);
}

void WriteSignalEndLine(int sig) {
  const int at = current;
  if (at < 0 || written != 0) return;
  // Set before the work, so a second signal arriving during it writes nothing.
  written = 1;
  // The interrupted code may be about to read errno, which the calls below can change.
  const int saved = errno;
  timespec wall{}, steady{};
  ::clock_gettime(CLOCK_REALTIME, &wall);
  ::clock_gettime(CLOCK_MONOTONIC, &steady);
  char line[kHeadSize + 128];
  const size_t size = FormatSignalEndLine(
      sig, wall.tv_sec, steady.tv_sec * 1000LL + steady.tv_nsec / 1000000, line, sizeof line);
  // Readable by the door's group only, as the log made by a line of the call.
  const int fd = ::open(slots[at].path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0640);
  if (fd >= 0) {
    const ssize_t n = ::write(fd, line, size);  // one write, as every line of the log
    (void)n;
    ::close(fd);
  }
  errno = saved;
}

}  // namespace platform

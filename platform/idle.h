#pragma once
// The step a waiting loop takes when a pass found nothing new: the real one flushes pending
// output and blocks on the keyboard and the line until something arrives, the wait's due time
// or the next clock minute, so an idle program uses next to no CPU; the fake advances the
// virtual clock. A wait asks it to block only when nothing that would end the wait is there
// already: the fake checks that, and the wait names itself for the fault report.
#include <cstdint>
#include <functional>

namespace platform {

// What ends a wait, as bits: the fake's check looks at what the program holds of each kind.
namespace wait_end {
inline constexpr unsigned kKeyboard = 1;  // a key on the local keyboard
inline constexpr unsigned kLine = 2;      // a byte from the caller's line
inline constexpr unsigned kAbort = 4;     // the call put out (time up, inactivity, F10)
inline constexpr unsigned kChat = 8;      // the sysop asked for the chat
}  // namespace wait_end

struct IdleWait {
  const char* name = "an unnamed wait";
  unsigned endsOn = 0;  // wait_end bits
  int64_t dueMs = -1;   // the earliest thing due, on the clock's steady count; -1 for none
  // The clock minute's next change, which the wait acts on (steady count; -1 for none). The
  // real step wakes for every minute change by itself, each process at its own moment of the
  // minute's first second, so that many doors never wake in the same millisecond.
  int64_t minuteMs = -1;
};

class Idle {
 public:
  virtual ~Idle() = default;
  virtual void Block(const IdleWait& wait) = 0;
  // A rest that names no wait and nothing that ends it.
  void Step() { Block(IdleWait{}); }
  // What the program holds of one kind (wait_end bits), for the fake's check; `owner` takes
  // its probes back with Unwatch. The real step needs none of it.
  virtual void Watch(const void* /*owner*/, unsigned /*kind*/, const char* /*what*/,
                     std::function<bool()> /*ready*/) {}
  virtual void Unwatch(const void* /*owner*/) {}
};

}  // namespace platform

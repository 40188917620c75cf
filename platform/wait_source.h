#pragma once
// Something the real platform's waits serve: the caller's line. Before a wait blocks it sends
// what is pending; the wait then blocks in poll() on what each source asks for (input while
// it has room, writability while output waits, a check that falls due) and hands each source
// what poll reported.
#include <poll.h>

#include <cstdint>

namespace platform {

struct WaitInterest {
  pollfd in{-1, 0, 0};   // the descriptor input comes from
  pollfd out{-1, 0, 0};  // the descriptor output goes to, when it is another one
  int64_t dueMs = -1;    // a check due at this steady time (milliseconds), or -1
};

class WaitSource {
 public:
  virtual ~WaitSource() = default;
  // Sends what is pending and takes in what is held; true when that brought the program
  // input, so that the wait must not block.
  virtual bool Flush() = 0;
  virtual WaitInterest Interest() = 0;
  // What poll reported for in and out (0 when nothing), once it returned.
  virtual void Ready(short inEvents, short outEvents) = 0;
};

// Where the real platform keeps its wait sources.
class WaitRegistry {
 public:
  virtual ~WaitRegistry() = default;
  virtual void Add(WaitSource* source) = 0;
  virtual void Remove(WaitSource* source) = 0;
  // The caller's line now uses this descriptor. When it is the sysop's own terminal (a BBS
  // that runs the door on a pseudo-terminal), the local screen goes headless and the local
  // keyboard falls silent, so that nothing of the sysop's side is mixed into the line.
  virtual void UseLine(int fd) = 0;
  // The program waits on the line (its transmitter is full): one idle step, which returns
  // once there is room, input, a hang-up or the next thing due.
  virtual void WaitForLine() = 0;
};

}  // namespace platform

// What the caller's telnet client tells of its terminal at the start of the call, where the
// door negotiates as the telnet server: the answers come within a round trip, and a client
// that answers nothing (a raw TCP client, a BBS that negotiated already) costs the call a
// bounded wait and nothing more.
#include "door/door.h"

namespace {

// The whole wait for the client's answers.
constexpr int kAnswersWithinMs = 500;
// How often the wait looks at what has come.
constexpr int kLookMs = 5;

}  // namespace

const platform::CallerTerminal& Door::LearnCallerTerminal() {
  callerTerminal_ = {};
  if (Local) return callerTerminal_;
  const int64_t until = platform_.clock.SteadyMs() + kAnswersWithinMs;
  callerTerminal_ = platform_.lines.Terminal(PortNumber);
  while (!callerTerminal_.settled && Online() && !Aborted && platform_.clock.SteadyMs() < until) {
    Pause(kLookMs);  // the line takes in the answers meanwhile
    callerTerminal_ = platform_.lines.Terminal(PortNumber);
  }
  return callerTerminal_;
}

// Which character set the caller's terminal shows, asked of the terminal itself the way BBS
// software does it: a two-byte UTF-8 character is written at the start of a line and the
// terminal is asked where its cursor is. A UTF-8 terminal shows one character and has moved
// one column; a code page 437 terminal shows two and has moved two. The sysop's screen sees
// none of it.
#include "codec/cursor_report.h"
#include "door/door.h"

namespace {

// "é" in UTF-8, then the cursor position request.
constexpr const char* kProbe = "\r\xc3\xa9\x1b[6n";
// Over the one or two characters the probe left.
constexpr const char* kWipe = "\r  \r";
// A terminal that has not answered by then never will: it is taken as code page 437.
constexpr int kAnswerWithinMs = 1000;
// How often the wait for the answer looks at the line.
constexpr int kLookMs = 5;

}  // namespace

bool Door::DetectUtf8Caller() {
  if (Local) return false;
  SetUtf8Caller(false);  // the probe's bytes go out as they are
  SendRemote(kProbe);
  CursorReport report;
  bool answered = false;
  const int64_t until = platform_.clock.SteadyMs() + kAnswerWithinMs;
  // Every byte until the answer is taken here, the answer too: none of it is a key.
  while (!answered && Online() && !Aborted && platform_.clock.SteadyMs() < until) {
    if (port_.DataWaiting()) {
      answered = report.Feed(port_.ReadByte());
    } else {
      Pause(kLookMs);  // takes in what the line brings; the idle step would wait without end
    }
  }
  SendRemote(kWipe);
  return answered && report.Column() == 2;
}

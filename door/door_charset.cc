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

}  // namespace

bool Door::DetectUtf8Caller() {
  if (Local) return false;
  SetUtf8Caller(false);  // the probe's bytes go out as they are
  SendRemote(kProbe);
  CursorReport report;
  // Every byte until the answer is taken here, the answer too: none of it is a key.
  DoorWait wait;
  wait.name = "DetectUtf8Caller";
  wait.takesKeyboard = false;
  wait.endsOnChat = false;
  wait.abortsOnHangup = false;
  wait.checksTime = false;
  wait.dueMs = platform_.clock.SteadyMs() + kAnswerWithinMs;
  wait.look = [&] {
    if (!LineKeyWaiting()) return DoorWait::Pass::kNothing;
    return report.Feed(ReadLineByte()) ? DoorWait::Pass::kDone : DoorWait::Pass::kTook;
  };
  const bool answered = Await(wait);
  SendRemote(kWipe);
  return answered && report.Column() == 2;
}

// The sysop's function keys on the local keyboard: chat, time, beeps, the shell, joining the
// game and putting the caller out.
#include <string>

#include "door/door.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t kBel = 7;

}  // namespace

void Door::HandleSysopKey() {
  namespace scan = platform::scan;
  const uint8_t code = ReadLocalKey();
  switch (code) {
    case scan::kF1:
      ChatRequested = true;
      break;
    case scan::kF2:
      TimeLimit = static_cast<int16_t>(TimeLimit + 10);
      LocalBeep();
      UpdateStatusLine();
      break;
    case scan::kF3:
      Write(kBel);
      break;
    case scan::kF4:
      // Not allowed: a beep for the sysop alone, and nothing else.
      if (!ShellAllowed) {
        LocalBeep();
        break;
      }
      // A shell that cannot be started is not reported; the call goes on either way.
      Write(kBel);
      platform_.child.RunShell();
      break;
    case scan::kF5: {
      SysopJoin = true;
      Write(kBel);
      platform::TextConsole& console = Console();
      const int x = console.WhereX();
      const int y = console.WhereY();
      console.GotoXY(1, 24);
      std::string hint = " Beep....";
      hint.resize(79, ' ');
      console.Write(hint);
      console.GotoXY(x, y);
      break;
    }
    case scan::kF9:
      // A fifth of 4 or less truncates to 0, so the limit never falls below 4 this way.
      TimeLimit = static_cast<int16_t>(TimeLimit - TimeLimit / 5);
      LocalBeep();
      UpdateStatusLine();
      break;
    case scan::kF10:
      Aborted = true;
      break;
    default:
      ShowKeyHelp();
      break;
  }
  UpdateStatusLine();
  DiscardLocalKeys();
}

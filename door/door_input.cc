// The door's waiting key readers, the inactivity rule and the caller's time limit. Each is a
// look at the keys run by the door's one waiting loop (door/door_wait.h), which sees the
// carrier, the clock's minute and the time left and rests only when nothing is there. They all
// take letters: the caller's keys come through ReadLetterKey, so that an arrow or function
// key is read whole and ignored. (In local mode the line is not read: the local keyboard's
// keys arrive decoded, an extended key as 0 and its scan code.)
#include <string>

#include "door/door.h"
#include "door/door_text.h"

namespace {

constexpr uint8_t kBel = 7;
constexpr uint8_t kCr = 13;

uint8_t Upper(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 32) : ch; }

}  // namespace

using Pass = DoorWait::Pass;

// The door's rule: warned from the third minute change on, put out at the fourth. A watch
// that has seen no clock text yet takes the first one as its start, so that the warning comes
// between two and three minutes after the wait began, not one minute earlier.
InactivityRule Door::DoorInactivity() {
  InactivityRule rule;
  rule.warnFrom = 3;
  rule.removeAt = 4;
  rule.warn = [this] {
    platform::TextConsole& console = Console();
    const int x = console.WhereX();
    const int y = console.WhereY();
    Write(kBel);
    GotoXY(1, 24);
    Write(" Inactivity Warning !!!\a\a");
    GotoXY(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
  };
  return rule;
}

void Door::InactivityStep(InactivityWatch& watch) { InactivityStep(watch, DoorInactivity()); }

uint8_t Door::GetKey() {
  uint8_t key = 0;
  const InactivityRule rule = DoorInactivity();
  DoorWait wait;
  wait.name = "GetKey";
  wait.inactivity = &rule;
  wait.look = [&] {
    key = 0;
    if (LocalKeyPressed() && !ChatRequested && !Aborted && Online()) {
      key = ReadLocalKey();
      if (key == 0) {
        HandleSysopKey();
        UpdateStatusLine();
      } else {
        ShowKeyHelp();
      }
    } else if (!Local && LineKeyWaiting()) {
      key = ReadLetterKey();
    } else {
      return Pass::kNothing;
    }
    return key != 0 ? Pass::kDone : Pass::kTook;
  };
  Await(wait);
  return key;
}

void Door::WaitForEnter() {
  PurgeInput();
  UpdateStatusLine();
  uint8_t key;
  do {
    key = GetKey();
  } while (key != kCr && !Aborted && Online() && !ChatRequested);
  if (ChatRequested) Chat();
  CheckTime();
}

bool Door::AskYesNo(bool showPrompt) {
  if (showPrompt) {
    SetColor(15, 0);
    Write(" [");
    SetColor(12, 0);
    Write("Y");
    SetColor(15, 0);
    Write(",");
    SetColor(14, 0);
    Write("n");
    SetColor(15, 0);
    Write("] ");
  }
  UpdateStatusLine();
  uint8_t key = 0;
  UpdateStatusLine();
  PurgeInput();
  const InactivityRule rule = DoorInactivity();
  DoorWait wait;
  wait.name = "AskYesNo";
  wait.inactivity = &rule;
  wait.endsOnChat = false;
  wait.look = [&] {
    key = 0;
    bool busy = false;
    // A key on the local keyboard is taken below, whole: reading it here would split a
    // function key into a 0 and a scan code that then counts as an ordinary key.
    if (!Local && LineKeyWaiting() && !LocalKeyPressed()) {
      busy = true;
      key = Upper(ReadLetterKey());
    }
    if (LocalKeyPressed()) {
      busy = true;
      key = Upper(ReadLocalKey());
      if (key == 0) {
        HandleSysopKey();
        UpdateStatusLine();
      }
    }
    if (key == kCr || key == 'Y') {
      WriteLn("Yes");
      key = 'Y';
    } else if (key == 'N') {
      WriteLn("No");
    }
    if (key == 'Y' || key == 'N') return Pass::kDone;
    return busy ? Pass::kTook : Pass::kNothing;
  };
  Await(wait);
  UpdateStatusLine();
  const bool answer = key == 'Y';
  if (CarrierLost()) Aborted = true;
  if (ChatRequested) Chat();
  PurgeInput();
  return answer;
}

uint8_t Door::GetMenuKey(const KeySet& allowed) {
  uint8_t key = 0;
  PurgeInput();
  const InactivityRule rule = DoorInactivity();
  DoorWait wait;
  wait.name = "GetMenuKey";
  wait.inactivity = &rule;
  wait.look = [&] {
    key = 0;
    if (LocalKeyPressed() && !ChatRequested) {
      key = Upper(ReadLocalKey());
      if (key == 0) {
        HandleSysopKey();
        UpdateStatusLine();
      } else {
        ShowKeyHelp();
      }
    } else if (!Local && LineKeyWaiting()) {
      key = Upper(ReadLetterKey());
    } else {
      return Pass::kNothing;
    }
    return allowed.test(key) ? Pass::kDone : Pass::kTook;
  };
  Await(wait);
  WriteLn(std::string(1, static_cast<char>(key)));
  UpdateStatusLine();
  return key;
}

// Deliberately not guarded by Door.Aborted: once the time is up, every call beeps and pauses.
void Door::CheckTime() {
  if (MinutesLeft() < 1) {
    Aborted = true;
    NoteEnd("time-out");
    WriteLn("\a\a");
    Pause(2000);
  }
}

void Door::ShowMinutesLeft() {
  const int16_t n = MinutesLeft();
  if (n < 6) {
    SetColor(12, 8);
  } else {
    SetColor(15, 0);
  }
  Write(" " + NumberText(n) + (n == 1 ? " Minute Left.." : " Minutes Left.."));
  SetColor(15, 0);
}

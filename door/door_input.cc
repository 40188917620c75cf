// The door's waiting key readers, the inactivity rule and the caller's time limit. Every wait
// polls the line, the local keyboard, the carrier, the clock's minute and the time left in one
// loop, and rests through the platform's idle step when a pass found nothing new. They all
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

// A watch that has seen no clock text yet takes the first one as its start, so that the
// warning comes between two and three minutes after the wait began, not one minute earlier.
void Door::InactivityStep(InactivityWatch& watch) {
  const std::string now = TimeOfDayText();
  if (watch.last.empty()) {
    watch.last = now;
    return;
  }
  if (now == watch.last) return;
  ++watch.count;
  watch.last = now;
  if (watch.count > 2) {
    platform::TextConsole& console = Console();
    const int x = console.WhereX();
    const int y = console.WhereY();
    Write(kBel);
    GotoXY(1, 24);
    Write(" Inactivity Warning !!!\a\a");
    GotoXY(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
  }
  if (watch.count > 3) {
    Aborted = true;
    NoteEnd("inactivity");
  }
}

uint8_t Door::GetKey() {
  uint8_t key = 0;
  InactivityWatch watch;
  while (key == 0 && Online() && !Aborted && !ChatRequested) {
    InactivityStep(watch);
    key = 0;
    bool busy = false;
    if (LocalKeyPressed() && !ChatRequested && !Aborted && Online()) {
      busy = true;
      key = ReadLocalKey();
      if (key == 0) {
        HandleSysopKey();
        UpdateStatusLine();
      } else {
        ShowKeyHelp();
      }
    } else if (!Local && LineKeyWaiting()) {
      busy = true;
      key = ReadLetterKey();
    }
    if (CarrierLost()) Aborted = true;
    CheckTime();
    if (!busy) Idle();
  }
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
  InactivityWatch watch;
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
  while (key != 'N' && key != 'Y' && !Aborted && Online()) {
    InactivityStep(watch);
    key = 0;
    bool busy = false;
    // A key on the local keyboard is taken below, whole: reading it here would split a
    // function key into a 0 and a scan code that then counts as an ordinary key.
    if (!Local && LineKeyWaiting() && !LocalKeyPressed()) {
      busy = true;
      key = Upper(ReadLetterKey());
    }
    if (CarrierLost()) Aborted = true;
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
    CheckTime();
    if (!busy) Idle();
  }
  UpdateStatusLine();
  const bool answer = key == 'Y';
  if (CarrierLost()) Aborted = true;
  if (ChatRequested) Chat();
  PurgeInput();
  return answer;
}

uint8_t Door::GetMenuKey(const KeySet& allowed) {
  uint8_t key = 0;
  InactivityWatch watch;
  PurgeInput();
  while (!allowed.test(key) && Online() && !Aborted && !ChatRequested) {
    InactivityStep(watch);
    key = 0;
    bool busy = false;
    if (LocalKeyPressed() && !ChatRequested) {
      busy = true;
      key = Upper(ReadLocalKey());
      if (key == 0) {
        HandleSysopKey();
        UpdateStatusLine();
      } else {
        ShowKeyHelp();
      }
    } else if (!Local && LineKeyWaiting()) {
      busy = true;
      key = Upper(ReadLetterKey());
    }
    if (CarrierLost()) Aborted = true;
    CheckTime();
    if (!busy) Idle();
  }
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

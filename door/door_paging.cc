// Paging the sysop: the paging window, the ring on the local speaker, and the way into the chat.
#include <string>

#include "door/door.h"
#include "door/door_text.h"

namespace {

constexpr uint8_t kEsc = 27;

// "7:00am", "12:00pm", "10:00pm" for an hour counted from midnight, past 24 included.
std::string HourLabel(int hour) {
  const int h = hour % 24;
  const int shown = h == 0 ? 12 : h > 12 ? h - 12 : h;
  return NumberText(shown) + ":00" + (h < 12 ? "am" : "pm");
}

}  // namespace

void Door::PageSysop() {
  ActivityScope paging(*this, platform::CallActivity::kPaging);
  SetColor(15, 0);
  ClrScr();
  WriteLn("");
  const std::string start = HourLabel(PageStart / 60);
  const std::string end = HourLabel(PageStart / 60 + PageHours);
  WriteLn(" You May Page the SysOp between the Hours of " + start + " and " + end + ".");

  // The window ends on the same day: it never reaches past midnight.
  const bool inWindow = MinuteOfDay() >= PageStart && MinuteOfDay() <= PageStart + 60 * PageHours;
  if (!inWindow) {
    SetColor(15, 0);
    WriteLn("");
    WriteLn(" The Time Now is " + TimeOfDayText() + "m .");
    const int16_t now = MinuteOfDay();
    if (now < PageStart) {
      Console().Write(" Too Early" + NumberText(now) + NumberText(PageStart));
      Console().WriteLn("");
    }
    WriteLn(" And the Chances that you will get an answer are Not Good.");
    WriteLn(" Try again Later....");
    LogEvent("pages the sysop outside the paging hours");
    Write(" Press <ENTER>.. ");
    WaitForEnter();
    return;
  }

  WriteLn("");
  WriteLn(" The Time Now is " + TimeOfDayText() + "m .");
  WriteLn("");
  Write(" Press <ENTER>.. to Start Paging... or <ESC> to Abort ");
  const uint8_t key = GetMenuKey(MakeKeySet("\r\x1b"));
  WriteLn("");
  WriteLn("");
  if (key == kEsc) return;

  LogEvent("pages the sysop");
  Write(" Press <ESC> To Stop Paging... ");
  const int px = Console().WhereX();
  const int py = Console().WhereY();
  int attempt = 1;
  do {
    Console().GotoXY(px, py);
    WriteLn("");
    Write(" Paging The SysOp Now !   ");
    Console().WriteLn("");
    Console().Write(" User Requesting a Challenge!! ");
    Console().WriteLn("");
    Console().Write(" SysOp ... press F1 to Chat! ");
    UpdateStatusLine();
    Write("Attempt #" + NumberText(attempt));
    ++attempt;

    // Eleven rising sweeps of about 450 ms; a key on either side stops the ring between sweeps.
    for (int j = 10; j <= 20 && !LocalKeyPressed() && !KeyWaiting(); ++j) {
      for (int k = 100; k <= 200; ++k) {
        platform_.speaker.Sound(j * k);
        Pause((k - 100) % 10);
      }
    }
    platform_.speaker.NoSound();

    if (KeyWaiting()) {
      if (ReadAnyKey() == 0) ReadAnyKey();
      attempt = 11;  // the caller has stopped the paging
    }
    if (!LocalKeyPressed() && attempt < 10) Pause(2000);
  } while (!LocalKeyPressed() && Online() && !Aborted && attempt <= 10);

  if (LocalKeyPressed()) {
    if (ReadLocalKey() == 0) {
      HandleSysopKey();
      UpdateStatusLine();
    }
  }
  if (ChatRequested) {
    Chat();
    return;
  }
  WriteLn("");
  WriteLn(" No Response .....");
  WriteLn("");
  WriteLn(" Try again Later....");
  WriteLn("");
  Write(" Press <ENTER>.. ");
  WaitForEnter();
}

// The sysop's status line on row 25 and the function-key help, local screen only.
#include <string>

#include "door/door.h"
#include "door/door_text.h"

namespace {

constexpr char kSeparator = static_cast<char>(0xB3);
constexpr int kStatusWidth = 79;  // column 80 of row 25 is never written: it would scroll

}  // namespace

// Builds the whole text first, then widens the window to reach row 25 and narrows it to rows 1-24
// again, so door output cannot scroll the status line; the cursor goes back last.
void Door::UpdateStatusLine() {
  platform::TextConsole& console = Console();
  const int x = console.WhereX();
  const int y = console.WhereY();
  std::string line;
  auto piece = [&line](const std::string& text) {
    line += text;
    line += kSeparator;
  };
  // Read once, because MinutesLeft can move StartMinute; the row and the monitor then get the same
  // figure.
  const int16_t minutesLeft = MinutesLeft();
  piece(" " + UserName + " ");
  piece("Time:" + NumberText(minutesLeft));
  piece("Baud " + std::to_string(GetBaud()));
  piece(TimeOfDayText());
  piece(DateText());
  piece(NumberText(static_cast<int32_t>(platform_.system.FreeMemoryBytes() / 1024)) + "k");
  // The first match wins: a chat request hides even "Local" and a lost carrier.
  if (ChatRequested) {
    piece("Chat Request");
  } else if (Local) {
    piece("Local");
  } else if (Online()) {
    piece("Normal");
  } else {
    piece(" Carrier Lost");
  }
  if (!Local) piece("[H]elp");
  // Padding wipes what a longer earlier line left; a text over 79 characters loses its tail.
  line.resize(kStatusWidth, ' ');

  console.Window(1, 1, 80, 25);
  console.GotoXY(1, 25);
  console.TextColor(0);
  console.TextBackground(7);
  console.Write(line);
  console.TextColor(15);
  console.TextBackground(0);
  console.Window(1, 1, 80, 24);
  console.GotoXY(x, y);

  status_.name = UserName;
  status_.node = NodeNumber;
  status_.minutesLeft = minutesLeft;
  platform_.monitor.Report(status_);
}

void Door::SetActivity(platform::CallActivity activity) {
  // Name, node and minutes go out as the last UpdateStatusLine stored them.
  status_.activity = activity;
  platform_.monitor.Report(status_);
}

void Door::ShowKeyHelp() {
  if (Local) return;
  platform::TextConsole& console = Console();
  const int x = console.WhereX();
  const int y = console.WhereY();
  // Row 25 lies outside the usual window, so it is opened for this one write.
  console.Window(1, 1, 80, 25);
  console.GotoXY(1, 25);
  console.TextColor(14);
  console.TextBackground(7);
  console.Write("  F1 Chat     F2 Boost Time     F3 Beep User     F9 Lower Time     F10 Zap    ");
  console.Window(1, 1, 80, 24);
  console.TextBackground(0);
  console.GotoXY(x, y);
}

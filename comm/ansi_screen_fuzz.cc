// Any bytes through AnsiScreen::PutChar: nothing may crash, the cursor and the window stay on
// the screen, and a pending sequence never grows past its limit. The video memory lives alone
// on the heap, so that AddressSanitizer sees a write beyond it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "comm/ansi_screen.h"
#include "platform/fake_platform.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckState(const platform::TextConsole& console, const AnsiScreen& screen) {
  Check(console.WindowLeft() >= 1 && console.WindowLeft() <= console.WindowRight() &&
        console.WindowRight() <= platform::kScreenColumns);
  Check(console.WindowTop() >= 1 && console.WindowTop() <= console.WindowBottom() &&
        console.WindowBottom() <= platform::kScreenRows);
  Check(console.CursorColumn() >= console.WindowLeft() &&
        console.CursorColumn() <= console.WindowRight());
  Check(console.CursorRow() >= console.WindowTop() &&
        console.CursorRow() <= console.WindowBottom());
  Check(screen.Pending().size() <= 50);
  Check(screen.Pending().empty() || screen.Pending()[0] == 27);
}

// The door's own calls on the console, which come between the bytes it writes: FFh and an
// operation byte, then its arguments.
size_t ConsoleCall(platform::TextConsole& console, const uint8_t* data, size_t size) {
  if (size < 4) return size;
  const int a = static_cast<int8_t>(data[2]), b = static_cast<int8_t>(data[3]);
  switch (data[1] % 8) {
    case 0:
      console.Window(1, 1, 80, data[2] % 2 ? 24 : 25);  // the status line's redraw
      break;
    case 1:
      console.Window(a, b, a + data[1] / 8, b + data[2] / 8);
      break;
    case 2:
      console.GotoXY(a, b);
      break;
    case 3:
      console.ClrEol();
      break;
    case 4:
      console.DelLine();
      break;
    case 5:
      console.InsLine();
      break;
    case 6:
      console.ClrScr();
      break;
    case 7:
      console.TextColor(a);
      console.TextBackground(b);
      break;
  }
  return 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto video = std::make_unique<platform::VideoMemory>();
  platform::FakeSpeaker speaker;
  platform::FakeClock clock;
  platform::TextConsole console(*video, speaker);
  AnsiScreen screen(console, speaker, clock);

  // The first byte picks the window (the door's rows 1-24, the whole screen, or any window
  // from the next four bytes; refused corners leave the whole screen) and whether FFh
  // introduces a direct console call or is just another byte for the interpreter.
  size_t i = 0;
  const uint8_t setup = size > 0 ? data[i++] : 0;
  const bool consoleCalls = setup >= 128;
  if (setup % 3 == 0) {
    console.Window(1, 1, 80, 24);
  } else if (setup % 3 == 2 && size >= 5) {
    console.Window(data[1] % 82, data[2] % 27, data[3] % 82, data[4] % 27);
    i = 5;
  }
  CheckState(console, screen);

  while (i < size) {
    if (consoleCalls && data[i] == 0xFF) {
      i += ConsoleCall(console, data + i, size - i);
    } else {
      screen.PutChar(data[i++]);
    }
    CheckState(console, screen);
  }
  return 0;
}

// Any bytes as the emulation file "ANSI.EMU", then the door drawing with what it loaded: the
// cursor, colours, clearing, line deletion and text, in a call or locally. Whatever the record
// and its templates hold, the window and cursor stay on the screen, the window is the door's
// rows 1-24 or (after the local interpreter's partial erase, which a template may send) the
// whole screen, nothing is drawn on the sysop's status line on row 25 while the window is the
// door's, a cursor move leaves the local cursor where it was sent, and a local run sends
// nothing down the line. A file shorter than a record leaves the emulation as it was.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/door.h"
#include "platform/fake_line.h"
#include "platform/fake_platform.h"
#include "platform/fuzz_folder.h"
#include "platform/fuzz_input.h"

namespace {

using platform::FuzzCheck;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  // The file is looked for in the program's folder, then in the current one: both are this.
  platform::InFuzzFolder folder;
  const uint8_t flags = in.Byte();
  const bool local = flags & 1;
  // Most runs give a whole record; some a file cut short.
  const size_t fileSize = flags & 0x0E ? EmulationRecord::kSize : in.Below(EmulationRecord::kSize);
  const std::string record = in.Take(fileSize);
  std::ofstream(platform::FuzzFolder() / "ANSI.EMU", std::ios::binary | std::ios::trunc) << record;

  platform::FakePlatform fake;
  fake.system.programPath = platform::FuzzFolder() / "TAVDOR";
  platform::FakeSerial serial;
  SerialPort port(serial.hardware, fake.exitChain);
  AnsiScreen screen(fake.console, fake.speaker, fake.clock);
  screen.Reset();
  Door door(fake.platform, screen, port);
  door.BeginCall();
  door.UserName = "Jane Caller";
  door.TimeLimit = 60;
  door.Local = local;
  fake.console.Window(1, 1, 80, 24);
  if (!local) door.OpenPort(1);

  const EmulationRecord before = door.Emulation;
  const bool loaded = door.LoadEmulation("ansi");
  FuzzCheck(loaded == (record.size() == EmulationRecord::kSize));
  FuzzCheck(loaded ? std::memcmp(record.data(), door.Emulation.bytes.data(), record.size()) == 0
                   : door.Emulation.bytes == before.bytes);

  platform::FakeLine& line = serial.Line(1);
  door.UpdateStatusLine();
  std::string status = fake.RowText(25);
  auto doorWindow = [&fake] {
    return fake.console.WindowTop() == 1 && fake.console.WindowBottom() == 24;
  };
  for (int steps = 0; !in.Empty() && steps < 200; ++steps) {
    const bool doorWindowBefore = doorWindow();
    bool redrawsStatus = false;
    switch (in.Below(10)) {
      case 0: {
        const uint8_t column = in.Byte(), row = in.Byte();
        door.GotoXY(column, row);
        if (!door.Emulation.GotoTemplate().empty() && column >= 1 && column <= 80 && row >= 1 &&
            row <= 24) {
          FuzzCheck(fake.console.WhereX() == column && fake.console.WhereY() == row);
        }
        break;
      }
      case 1: {
        const uint8_t foreground = in.Byte(), background = in.Byte();
        door.SetColor(foreground, background);
        break;
      }
      case 2:
        door.ClrScr();
        redrawsStatus = true;
        break;
      case 3:
        door.ClrEol();
        break;
      case 4:
        door.ClearAbove();
        break;
      case 5:
        door.ClearBelow();
        break;
      case 6:
        door.DelLine();
        break;
      case 7:
        door.Write(in.Run(40));
        break;
      case 8:
        door.WriteLn(in.Run(20));
        break;
      case 9:
        door.ShowMinutesLeft();
        break;
    }
    FuzzCheck(platform::ConsoleInBounds(fake.console));
    FuzzCheck(fake.console.WindowLeft() == 1 && fake.console.WindowRight() == 80 &&
              fake.console.WindowTop() == 1 && fake.console.WindowBottom() >= 24);
    if (doorWindowBefore && doorWindow() && !redrawsStatus) FuzzCheck(fake.RowText(25) == status);
    status = fake.RowText(25);
    serial.hardware.Flush();
    FuzzCheck(!local || line.sent.empty());
    line.sent.clear();
  }
  return 0;
}

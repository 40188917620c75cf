#pragma once
// A door on the fake platform, with the shipped emulation loaded, for the door's tests.
#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/ansi_emulation.h"
#include "door/door.h"
#include "platform/fake_platform.h"

struct DoorFixture {
  platform::FakePlatform fake;
  SerialPort port{fake.ports, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{fake.platform, screen, port};

  explicit DoorFixture(bool local = true) {
    screen.Reset();
    door.BeginCall();
    door.Local = local;
    door.Emulation = AnsiEmulation();
    fake.console.Window(1, 1, 80, 24);
  }
  std::string Row(int row, int first = 1, int last = 80) const {
    return fake.RowText(row, first, last);
  }
};

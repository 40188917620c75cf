// The caller's bytes on their whole way in: a telnet stream cut into pieces of every size,
// through the telnet receiver into the host line's queue, the simulated UART and its interrupt
// into the driver's receive ring, and out through the door's key reads, which the door makes
// at any pace with pauses and idle steps between them. Telnet commands never come out as
// keys; keys come out in order and none is invented; when the door keeps up with the caller
// none is lost; the ring's positions stay inside it and the host's queue holds no more than
// the caller sent.
#include <cstdint>
#include <deque>
#include <string>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/door.h"
#include "platform/fake_line.h"
#include "platform/fake_platform.h"
#include "platform/fuzz_input.h"
#include "codec/telnet.h"
#include "codec/telnet_fuzz_stream.h"

namespace {

using platform::FuzzCheck;

// Whether every key of got appears in sent, in the same order.
bool InOrderWithin(const std::string& got, const std::string& sent) {
  size_t at = 0;
  for (char c : got) {
    at = sent.find(c, at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  const uint8_t flags = in.Byte();
  // A caller who types ahead of the door floods the ring; otherwise each piece comes once the
  // door has read everything before it.
  const bool flood = flags & 1;
  const size_t longest = 1 + (flags >> 1) % 128;
  uint32_t pace = in.Byte() * 2654435761u + flags;
  std::string wire, keys;
  platform::BuildTelnetStream(in, wire, keys);

  platform::FakePlatform fake;
  platform::FakeSerial serial;
  SerialPort port(serial.hardware, fake.exitChain);
  AnsiScreen screen(fake.console, fake.speaker, fake.clock);
  screen.Reset();
  Door door(fake.platform, screen, port);
  door.BeginCall();
  door.TimeLimit = 60;
  fake.console.Window(1, 1, 80, 24);
  door.OpenPort(1);

  auto next = [&pace](uint32_t n) {
    pace = pace * 1103515245u + 12345u;
    return (pace >> 16) % n;
  };
  platform::FakeLine& line = serial.Line(1);
  platform::TelnetReceiver telnet;
  size_t sentUpTo = 0;
  line.onPoll = [&] {
    if (sentUpTo >= wire.size()) return;
    if (!flood && (!line.incoming.empty() || port.DataWaiting())) return;
    const size_t n = std::min<size_t>(wire.size() - sentUpTo, 1 + next(longest));
    std::string delivered;
    telnet.Feed(std::string_view(wire).substr(sentUpTo, n), delivered);
    sentUpTo += n;
    line.Type(delivered);
  };

  std::string got;
  for (long steps = 0; steps < 100'000; ++steps) {
    if (sentUpTo >= wire.size() && line.incoming.empty() && !door.KeyWaiting()) break;
    switch (next(6)) {
      case 0:
      case 1:
        for (uint32_t n = next(200); n > 0 && door.KeyWaiting(); --n)
          got.push_back(static_cast<char>(door.ReadAnyKey()));
        break;
      case 2:
        fake.idle.Step();
        break;
      case 3:
        FuzzCheck(door.Online());
        break;
      case 4:
        door.Pause(static_cast<int>(next(50)));
        break;
      case 5:
        serial.hardware.Service();
        break;
    }
    FuzzCheck(port.RxHead() >= 1 && port.RxHead() <= SerialPort::kRxSize && port.RxTail() >= 1 &&
              port.RxTail() <= SerialPort::kRxSize);
    FuzzCheck(line.incoming.size() <= wire.size());
  }
  // The rest as a door that reads everything at once.
  for (long steps = 0;
       steps < 1'000'000 && (sentUpTo < wire.size() || !line.incoming.empty() || door.KeyWaiting());
       ++steps) {
    FuzzCheck(door.Online());
    while (door.KeyWaiting()) got.push_back(static_cast<char>(door.ReadAnyKey()));
  }
  FuzzCheck(sentUpTo >= wire.size() && line.incoming.empty() && !door.KeyWaiting());
  FuzzCheck(InOrderWithin(got, keys));
  if (!flood && longest <= SerialPort::kRxSize) FuzzCheck(got == keys);
  return 0;
}

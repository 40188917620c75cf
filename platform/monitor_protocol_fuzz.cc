// The sysop's monitor protocol from both ends, on any bytes.
//
// A node hears a monitor that sends anything, cut into pieces of every size, while its screen
// changes: no F4 ever reaches the local key queue (no console to lend at a monitor), every
// message the node writes is well formed, and what it holds for a monitor that does not read
// stays bounded. A monitor hears a node that sends anything: the parser never takes more than
// it is given, its messages are of known types and bounded, a broken stream stays broken, the
// status, attach and resize payloads read without harm (and what is built reads back the
// same), and the screen filter lets through only printable text, the bell and the renderer's
// own cursor, clear and colour sequences.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/fake_monitor_socket.h"
#include "platform/fake_platform.h"
#include "platform/fuzz_input.h"
#include "platform/monitor_node.h"
#include "link/monitor_protocol.h"
#include "link/monitor_screen_filter.h"

namespace {

using platform::FuzzCheck;
using platform::FuzzInput;
namespace monitor = platform::monitor;

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kF4Scan = 0x3E;

// The node's writes parse as whole messages of known types.
void CheckWellFormed(const std::string& sent) {
  monitor::Parser parser;
  std::string_view rest(sent);
  while (!rest.empty()) {
    const size_t took = parser.Feed(rest);
    FuzzCheck(took > 0 && took <= rest.size());
    FuzzCheck(!parser.Broken());
    rest.remove_prefix(took);
    if (parser.HasMessage())
      FuzzCheck(monitor::KnownType(static_cast<uint8_t>(parser.Take().type)));
  }
}

// No extended key 0 3Eh in what reached the local keyboard.
void CheckNoF4(const std::string& keys) {
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    if (keys[i] == '\0') {
      FuzzCheck(static_cast<uint8_t>(keys[i + 1]) != kF4Scan);
      ++i;
    }
  }
}

void HostileMonitor(FuzzInput& in) {
  platform::FakePlatform fake;
  int64_t now = 1000;
  std::string localKeys;
  platform::MonitorNode node(
      fake.video, fake.console, [&] { return now; },
      [&](std::string_view keys) { localKeys += keys; }, 77);
  node.Report(platform::CallStatus{"Fuzz Caller", 42, platform::CallActivity::kMenu});
  auto peer = std::make_shared<platform::FakeMonitorPeer>();
  // Mostly a proper attach first, so that the session's own paths are reached.
  if (in.Below(4) != 0) peer->Send(monitor::Type::kAttach, monitor::AttachPayload({80, 25}));
  if (in.Below(8) == 0) peer->writeRoom = in.Byte();  // a monitor that reads little or nothing
  node.Connected(std::make_unique<platform::FakeMonitorSocket>(peer), in.Below(16) != 0,
                 [] { return false; });
  while (!in.Empty()) {
    switch (in.Below(6)) {
      case 0: {  // a message built right, often keys, sometimes F4 in its several forms
        const uint8_t type = in.Byte();
        std::string payload = in.Run(64);
        if (type % 3 == 0) payload = in.Below(2) ? "\x1bOS" : "\x1b[14~";
        monitor::AppendMessage(peer->incoming,
                               type % 2 ? monitor::Type::kKeys : static_cast<monitor::Type>(type),
                               payload);
        break;
      }
      case 1:  // raw bytes, framing or not
        peer->incoming += in.Run(200);
        break;
      case 2: {  // the screen changes
        const int column = 1 + in.Below(platform::kScreenColumns);
        const int row = 1 + in.Below(platform::kScreenRows);
        fake.video.Char(column, row) = in.Byte();
        fake.video.Attr(column, row) = in.Byte();
        break;
      }
      case 3:
        now += in.Byte();
        break;
      case 4:
        if (in.Below(8) == 0) peer->writeRoom = -1;  // it reads again
        break;
      default:
        break;
    }
    node.Ready(static_cast<short>(in.Below(2) ? POLLIN : 0),
               static_cast<short>(in.Below(2) ? POLLOUT : 0));
    node.Flush();
    CheckNoF4(localKeys);
    FuzzCheck(peer->incoming.size() < (1u << 20));
  }
  if (in.Below(2)) peer->closed = true;
  node.End();
  node.Flush();
  CheckNoF4(localKeys);
  CheckWellFormed(peer->sent);
  FuzzCheck(peer->sent.size() < (8u << 20));
}

// What a terminal may be sent: printable UTF-8 (checked loosely: no C0 or C1 controls), BEL,
// and ESC [ digits ; then H, C, J or m.
void CheckFiltered(const std::string& out) {
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(out[i]);
    if (b == kEsc) {
      FuzzCheck(i + 1 < out.size() && out[i + 1] == '[');
      size_t j = i + 2;
      while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';')) ++j;
      FuzzCheck(j < out.size());
      const char final = out[j];
      FuzzCheck(final == 'H' || final == 'C' || final == 'J' || final == 'm');
      i = j;
    } else {
      FuzzCheck(b == 0x07 || b >= 0x20);
      FuzzCheck(b != 0x7F);
      if (b == 0xC2 && i + 1 < out.size()) {
        FuzzCheck(static_cast<uint8_t>(out[i + 1]) >= 0xA0);  // U+0080-U+009F: C1 controls
      }
    }
  }
}

void HostileNode(FuzzInput& in) {
  const std::string bytes = in.Rest();
  monitor::Parser parser;
  platform::MonitorScreenFilter filter;
  std::string screen;
  std::string_view rest(bytes);
  bool wasBroken = false;
  size_t step = 1;
  while (!rest.empty()) {
    const std::string_view piece = rest.substr(0, step);
    const size_t took = parser.Feed(piece);
    FuzzCheck(took <= piece.size());
    if (wasBroken) FuzzCheck(parser.Broken() && !parser.HasMessage());
    wasBroken = parser.Broken();
    if (parser.HasMessage()) {
      const monitor::Message m = parser.Take();
      FuzzCheck(monitor::KnownType(static_cast<uint8_t>(m.type)));
      FuzzCheck(m.payload.size() <= monitor::kMaxPayload);
      if (const auto status = monitor::ParseStatus(m.payload)) {
        FuzzCheck(status->name.size() <= monitor::kMaxName);
        const auto again = monitor::ParseStatus(monitor::StatusPayload(*status));
        FuzzCheck(again && again->name == status->name && again->pid == status->pid &&
                  again->minutesLeft == status->minutesLeft && again->watched == status->watched &&
                  again->activity == status->activity);
      }
      if (const auto size = monitor::ParseAttach(m.payload)) {
        const auto again = monitor::ParseAttach(monitor::AttachPayload(*size));
        FuzzCheck(again && again->columns == size->columns && again->rows == size->rows);
      }
      if (const auto size = monitor::ParseResize(m.payload)) {
        const auto again = monitor::ParseResize(monitor::ResizePayload(*size));
        FuzzCheck(again && again->columns == size->columns && again->rows == size->rows);
      }
      if (m.type == monitor::Type::kScreen) filter.Feed(m.payload, screen);
    }
    if (took == 0 && !parser.HasMessage()) break;  // broken: nothing more is taken
    rest.remove_prefix(took);
    step = step % 97 + 1;
  }
  // The filter alone on the raw bytes too, cut anywhere.
  std::string raw;
  filter.Feed(bytes, raw);
  CheckFiltered(screen);
  CheckFiltered(raw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  if (in.Byte() % 2 == 0) {
    HostileMonitor(in);
  } else {
    HostileNode(in);
  }
  return 0;
}

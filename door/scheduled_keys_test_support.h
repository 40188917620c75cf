#pragma once
// Local keys that become available at given moments of the virtual clock, for scenarios where
// a key must arrive in the middle of something (a ring, a pause) rather than at once.
#include <cstdint>
#include <deque>
#include <string_view>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/ansi_emulation.h"
#include "door/door.h"
#include "platform/fake_platform.h"

class ScheduledKeyboard : public platform::Keyboard {
 public:
  explicit ScheduledKeyboard(platform::FakeClock& clock) : clock_(clock) {}

  // Keys pressed when the virtual clock's steady count reaches ms.
  void At(int64_t ms, std::string_view keys) {
    for (char c : keys) keys_.push_back(Key{ms, static_cast<uint8_t>(c)});
  }
  void ExtendedAt(int64_t ms, uint8_t scanCode) {
    keys_.push_back(Key{ms, 0});
    keys_.push_back(Key{ms, scanCode});
  }
  size_t Left() const { return keys_.size(); }

  bool KeyPressed() override { return !keys_.empty() && keys_.front().at <= clock_.SteadyMs(); }
  // A read with nothing pressed waits: the clock jumps to the next key.
  uint8_t ReadKey() override {
    if (keys_.empty()) throw platform::FakeKeyboard::Exhausted();
    if (keys_.front().at > clock_.SteadyMs()) clock_.Advance(keys_.front().at - clock_.SteadyMs());
    const uint8_t ch = keys_.front().ch;
    keys_.pop_front();
    return ch;
  }

 private:
  struct Key {
    int64_t at;
    uint8_t ch;
  };
  platform::FakeClock& clock_;
  std::deque<Key> keys_;
};

// A local-mode door on the fake platform whose keyboard is scheduled; the call started at
// 10:00 with an hour to go.
struct ScheduledDoorFixture {
  platform::FakePlatform fake;
  ScheduledKeyboard keys{fake.clock};
  platform::Platform platform{fake.video, fake.console, keys,        fake.clock,
                              fake.speaker, fake.random, fake.idle,  fake.child,
                              fake.mouse,   fake.ports,  fake.exitChain, fake.system};
  SerialPort port{fake.ports, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{platform, screen, port};

  ScheduledDoorFixture() {
    screen.Reset();
    fake.clock.SetTime(10, 0, 0);
    door.BeginCall();
    door.Local = true;
    door.TimeLimit = 60;
    door.Emulation = AnsiEmulation();
    fake.console.Window(1, 1, 80, 24);
    door.ClrScr();
  }
  std::string Row(int row, int first = 1, int last = 80) const {
    return fake.RowText(row, first, last);
  }
  // The rows of the local screen joined by newlines, trailing blanks dropped.
  std::string Screen() const {
    std::string all;
    for (int r = 1; r <= 24; ++r) {
      std::string row = Row(r);
      row.erase(row.find_last_not_of(std::string(" \0", 2)) + 1);
      all += row + "\n";
    }
    return all;
  }
  bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }
};

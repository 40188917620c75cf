#pragma once
// Local keys that become available at given moments of the virtual clock, for scenarios where
// a key must arrive in the middle of something (a ring, a pause) rather than at once.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/ansi_emulation.h"
#include "door/door.h"
#include "platform/fake_line.h"
#include "platform/fake_platform.h"

// The local screen's rows 1-24 joined by newlines, trailing blanks dropped.
inline std::string ScreenText(const platform::FakePlatform& fake) {
  std::string all;
  for (int r = 1; r <= 24; ++r) {
    std::string row = fake.RowText(r);
    row.erase(row.find_last_not_of(std::string(" \0", 2)) + 1);
    all += row + "\n";
  }
  return all;
}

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
  platform::Platform platform{fake.video,     fake.console, keys,       fake.clock,  fake.speaker,
                              fake.random,    fake.idle,    fake.child, fake.mouse,  fake.ports,
                              fake.exitChain, fake.system,  fake.lines, fake.errors, fake.monitor};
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
  std::string Screen() const { return ScreenText(fake); }
  bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }
};

// As on the real platform, a pause and an idle step take in what the line has, so that keys
// typed during a pause are waiting when it ends.
class LineServicingClock : public platform::Clock {
 public:
  LineServicingClock(platform::FakeClock& clock, platform::SimulatedSerialHardware& hardware)
      : clock_(clock), hardware_(hardware) {}
  platform::DateTime Now() override { return clock_.Now(); }
  int64_t SteadyMs() override { return clock_.SteadyMs(); }
  void Pause(int milliseconds) override {
    clock_.Pause(milliseconds);
    hardware_.Service();
  }

 private:
  platform::FakeClock& clock_;
  platform::SimulatedSerialHardware& hardware_;
};

class LineServicingIdle : public platform::Idle {
 public:
  LineServicingIdle(platform::FakeIdle& idle, platform::SimulatedSerialHardware& hardware)
      : idle_(idle), hardware_(hardware) {}
  void Block(const platform::IdleWait& wait) override {
    idle_.Block(wait);
    hardware_.Service();
  }
  void Watch(const void* owner, unsigned kind, const char* what,
             std::function<bool()> ready) override {
    idle_.Watch(owner, kind, what, std::move(ready));
  }
  void Unwatch(const void* owner) override { idle_.Unwatch(owner); }

 private:
  platform::FakeIdle& idle_;
  platform::SimulatedSerialHardware& hardware_;
};

// A caller on COM1 of the simulated serial hardware, with an in-memory line whose bytes arrive
// at given moments of the virtual clock, and the sysop's scheduled keyboard; the call started
// at 10:00 with an hour to go.
struct RemoteDoorFixture {
  platform::FakePlatform fake;
  ScheduledKeyboard keys{fake.clock};
  platform::FakeSerial serial;
  LineServicingClock clock{fake.clock, serial.hardware};
  LineServicingIdle idle{fake.idle, serial.hardware};
  platform::Platform platform{fake.video,   fake.console,    keys,           clock,
                              fake.speaker, fake.random,     idle,           fake.child,
                              fake.mouse,   serial.hardware, fake.exitChain, fake.system,
                              fake.lines,   fake.errors,     fake.monitor};
  SerialPort port{serial.hardware, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{platform, screen, port};

  RemoteDoorFixture() {
    screen.Reset();
    fake.clock.SetTime(10, 0, 0);
    door.BeginCall();
    door.TimeLimit = 60;
    door.Emulation = AnsiEmulation();
    fake.console.Window(1, 1, 80, 24);
    door.OpenPort(1);
    line().onPoll = [this] {
      while (!due_.empty() && due_.front().first <= fake.clock.SteadyMs()) {
        line().Type(due_.front().second);
        due_.pop_front();
      }
    };
    door.ClrScr();
    line().sent.clear();
  }

  platform::FakeLine& line() { return serial.Line(1); }
  // The caller's bytes, arriving when the virtual clock's steady count reaches ms (in order).
  void Caller(int64_t ms, std::string_view bytes) { due_.emplace_back(ms, std::string(bytes)); }
  // Drops the carrier at ms.
  void HangUpAt(int64_t ms) {
    auto poll = line().onPoll;
    line().onPoll = [this, ms, poll] {
      poll();
      if (fake.clock.SteadyMs() >= ms) line().HangUp();
    };
  }
  // Everything the caller has been sent so far.
  const std::string& Sent() {
    serial.hardware.Service();
    return line().sent;
  }
  bool SentHas(const std::string& text) { return Sent().find(text) != std::string::npos; }

  std::string Row(int row, int first = 1, int last = 80) const {
    return fake.RowText(row, first, last);
  }
  bool Shows(const std::string& text) const {
    return ScreenText(fake).find(text) != std::string::npos;
  }

 private:
  std::deque<std::pair<int64_t, std::string>> due_;
};

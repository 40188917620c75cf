#pragma once
// Test support: keys and mouse clicks in one script, played in order. A click is handed to the
// fake mouse when the program reaches it and counts as taken once the program has read the
// button's press counter; only then do the following keys arrive. A condition in the script
// holds back the following keys until it is true (for a key that must come while a copy runs).
// When the script has run out, no key is waiting and the mouse stays still; a program that
// waits on goes on idling until the fake idle's limit ends the scenario.
#include <deque>
#include <functional>
#include <string_view>

#include "platform/fake_platform.h"
#include "setup/toolkit.h"

class ScriptedInput : public platform::Keyboard {
 public:
  explicit ScriptedInput(platform::FakeMouse& mouse) : mouse_(mouse) {}

  ScriptedInput& Type(std::string_view text) {
    for (char c : text) Key(static_cast<uint8_t>(c));
    return *this;
  }
  ScriptedInput& Key(uint8_t ch) {
    events_.push_back(Event{Event::kKey, ch, 0, 0, 0, nullptr});
    return *this;
  }
  ScriptedInput& Extended(uint8_t scanCode) { return Key(0).Key(scanCode); }
  ScriptedInput& Click(int column, int row, int button = 0) {
    events_.push_back(Event{Event::kClick, 0, column, row, button, nullptr});
    return *this;
  }
  // A click at a pointer position in the driver's units, which may lie off the screen.
  ScriptedInput& ClickAt(int x, int y, int button = 0) {
    events_.push_back(Event{Event::kRawClick, 0, x, y, button, nullptr});
    return *this;
  }
  ScriptedInput& When(std::function<bool()> condition) {
    events_.push_back(Event{Event::kWhen, 0, 0, 0, 0, std::move(condition)});
    return *this;
  }

  bool Done() {
    Advance();
    return events_.empty();
  }
  size_t Left() const { return events_.size(); }

  bool KeyPressed() override {
    Advance();
    return !events_.empty() && events_.front().kind == Event::kKey;
  }
  uint8_t ReadKey() override {
    if (!KeyPressed()) throw platform::FakeKeyboard::Exhausted();
    const uint8_t ch = events_.front().ch;
    events_.pop_front();
    return ch;
  }

 private:
  struct Event {
    enum Kind { kKey, kClick, kRawClick, kWhen } kind;
    uint8_t ch;
    int a, b;  // cell or pointer position
    int button;
    std::function<bool()> condition;
    bool delivered = false;
  };

  // Takes the events the program is done with: clicks it has read, conditions that hold.
  void Advance() {
    while (!events_.empty()) {
      Event& e = events_.front();
      if (e.kind == Event::kKey) return;
      if (e.kind == Event::kWhen) {
        if (!e.condition()) return;
        events_.pop_front();
        continue;
      }
      if (!e.delivered) {
        if (e.kind == Event::kClick) {
          mouse_.ClickCell(e.a, e.b, e.button);
        } else {
          mouse_.x = e.a;
          mouse_.y = e.b;
          ++mouse_.presses[e.button];
        }
        e.delivered = true;
        return;
      }
      if (mouse_.presses[e.button] != 0) return;
      events_.pop_front();
    }
  }

  platform::FakeMouse& mouse_;
  std::deque<Event> events_;
};

// The fake clock with a look at the screen at each pause, where no key is read.
struct WatchedClock : platform::FakeClock {
  std::function<void(int)> onPause;
  void Pause(int milliseconds) override {
    if (onPause) onPause(milliseconds);
    FakeClock::Pause(milliseconds);
  }
};

// A fake platform whose keyboard is the script above, with a toolkit on it.
struct SetupRig {
  platform::FakePlatform fake;
  ScriptedInput input{fake.mouse};
  WatchedClock clock;
  platform::Platform platform{fake.video,   fake.console, input,          clock,
                              fake.speaker, fake.random,  fake.idle,      fake.child,
                              fake.mouse,   fake.ports,   fake.exitChain, fake.system};
  Toolkit toolkit{platform};

  SetupRig() {
    fake.idle.limit = 5000;
    toolkit.Start();
  }
  std::string Row(int row, int first = 1, int last = platform::kScreenColumns) const {
    return fake.RowText(row, first, last);
  }
  uint8_t Attr(int column, int row) const { return fake.video.Attr(column, row); }
};

#pragma once
// Test support: keys and mouse clicks in one script, played in order: the platform's scripted
// keyboard with clicks. A click is handed to the fake mouse when the program reaches it and
// counts as taken once the program has read the button's press counter; only then do the
// following keys arrive. A condition in the script holds back the following keys until it is
// true (for a key that must come while a copy runs). When the script has run out, no key is
// waiting and the mouse stays still; a program that waits on goes on idling until the fake
// idle's limit ends the scenario.
#include <functional>
#include <string_view>

#include "platform/fake_platform.h"
#include "setup/toolkit.h"

class ScriptedInput : public platform::FakeKeyboard {
 public:
  explicit ScriptedInput(platform::FakeMouse& mouse) : mouse_(mouse) {}

  // The keyboard's script, in steps that chain.
  ScriptedInput& Type(std::string_view text) {
    FakeKeyboard::Type(text);
    return *this;
  }
  ScriptedInput& Key(uint8_t ch) {
    FakeKeyboard::Key(ch);
    return *this;
  }
  ScriptedInput& Extended(uint8_t scanCode) {
    FakeKeyboard::Extended(scanCode);
    return *this;
  }
  ScriptedInput& When(std::function<bool()> condition) {
    FakeKeyboard::When(std::move(condition));
    return *this;
  }
  ScriptedInput& Click(int column, int row, int button = 0) {
    return Press([this, column, row, button] { mouse_.ClickCell(column, row, button); }, button);
  }
  // A click at a pointer position in the driver's units, which may lie off the screen.
  ScriptedInput& ClickAt(int x, int y, int button = 0) {
    return Press(
        [this, x, y, button] {
          mouse_.x = x;
          mouse_.y = y;
          ++mouse_.presses[button];
        },
        button);
  }

  bool Done() { return Empty(); }

 private:
  ScriptedInput& Press(std::function<void()> click, int button) {
    Then(std::move(click), [this, button] { return mouse_.presses[button] == 0; });
    return *this;
  }

  platform::FakeMouse& mouse_;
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

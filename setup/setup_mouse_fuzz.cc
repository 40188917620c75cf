// Any bytes from the sysop's terminal into setup: keys and xterm mouse reports, cut into
// pieces as reads deliver them, decoded as the terminal's input is and fed to the mouse
// driver's state, then through the toolkit's mouse and key waits into a menu, a message box,
// the field editors or the whole configuration form; clicks land at any coordinates. When
// the bytes run out the sysop presses Escape a few times, then the run ends. The pointer
// stays on the screen, the console's window and cursor too, a message box gives back the
// screen exactly as it was, a menu's choice is one of its items (or none), a field never
// grows past its capacity nor types into column 63 or beyond, and a form that was saved loads
// back.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "platform/fake_platform.h"
#include "platform/files.h"
#include "platform/fuzz_folder.h"
#include "platform/fuzz_input.h"
#include "codec/key_decoder.h"
#include "platform/linux_mouse.h"
#include "platform/temp_folder.h"
#include "setup/config_editor.h"
#include "setup/edit_field.h"
#include "setup/menu_control.h"
#include "setup/toolkit.h"

namespace {

using platform::FuzzCheck;

// The sysop's terminal as setup reads it: each look at the keyboard or the mouse takes in the
// next piece of the fuzzer's bytes through the key decoder, keys to the key queue and mouse
// reports to the driver's state, as the Linux keyboard and mouse do with what the terminal
// sent. A partial sequence expires now and then, as its wait would run out.
class TerminalInput : public platform::Keyboard, public platform::MouseDriver {
 public:
  explicit TerminalInput(platform::FuzzInput& in) : in_(in) {}

  bool KeyPressed() override {
    ReadInput();
    return !keys_.empty();
  }
  uint8_t ReadKey() override {
    ReadInput();
    if (keys_.empty()) throw platform::FakeKeyboard::Exhausted();
    const uint8_t ch = static_cast<uint8_t>(keys_.front());
    keys_.erase(0, 1);
    return ch;
  }

  int Reset() override {
    state_.Reset();
    return -1;
  }
  void ShowPointer() override {}
  void HidePointer() override {}
  void GetState(int& x, int& y, int& buttons) override {
    ReadInput();
    x = state_.x;
    y = state_.y;
    buttons = state_.buttons;
  }
  void SetPosition(int x, int y) override { state_.SetPosition(x, y); }
  int PressCount(int button) override {
    ReadInput();
    return state_.TakePresses(button);
  }

 private:
  // The sysop's Escapes after the bytes have run out; then the run is over.
  static constexpr int kClosingEscapes = 12;

  void ReadInput() {
    if (!keys_.empty()) return;
    if (in_.Empty()) {
      decoder_.Expire(keys_);
      if (!keys_.empty()) return;
      if (escapes_++ >= kClosingEscapes) throw platform::FakeKeyboard::Exhausted();
      keys_ = "\x1b";
      return;
    }
    std::vector<platform::MouseReport> reports;
    decoder_.Feed(in_.Run(16), keys_, reports);
    if (++looks_ % 4 == 0) decoder_.Expire(keys_);
    for (const platform::MouseReport& r : reports) {
      state_.Report(r);
      FuzzCheck(state_.x >= 0 && state_.x <= platform::MouseTracker::kMaxX && state_.y >= 0 &&
                state_.y <= platform::MouseTracker::kMaxY);
    }
  }

  platform::FuzzInput& in_;
  platform::KeyDecoder decoder_;
  platform::MouseTracker state_;
  std::string keys_;
  int looks_ = 0;
  int escapes_ = 0;
};

void Run(Toolkit& toolkit, platform::FakePlatform& fake, uint8_t scenario,
         platform::FuzzInput& in) {
  switch (scenario % 5) {
    case 0: {
      MenuControl menu;
      MenuInit(menu, 2 + in.Below(40), 2 + in.Below(10), 18, 3,
               {" Configuration    ", " Install          ", " Quit             "}, 14);
      MenuDraw(toolkit, menu);
      MenuChoose(toolkit, menu);
      FuzzCheck(menu.Selected <= menu.Count);
      break;
    }
    case 1: {
      const auto before = fake.video.bytes;
      toolkit.MessageBox(in.Below(8), in.Below(10), "Path Not Found");
      FuzzCheck(fake.video.bytes == before);
      break;
    }
    case 2: {
      const int row = 1 + in.Below(24);
      const size_t capacity = in.Byte();
      std::string text = in.Take(in.Below(8));
      const size_t longest = std::max(capacity, text.size());
      fake.console.GotoXY(kFieldFirstColumn, row);
      const auto before = fake.video.bytes;
      bool escaped = false;
      EditField(toolkit, text, capacity, escaped);
      FuzzCheck(text.size() <= longest);
      // Only the blank after a rewritten text may reach column 63.
      for (int column = kFieldColumnLimit; column <= platform::kScreenColumns; ++column) {
        const uint8_t now = fake.video.Char(column, row);
        FuzzCheck(now == before[platform::VideoMemory::Offset(column, row)] || now == ' ');
      }
      break;
    }
    case 3: {
      std::string text = in.Take(in.Below(8));
      fake.console.GotoXY(kFieldFirstColumn, 11 + in.Below(2) * 2);
      EditPath(toolkit, text, 11, 13);
      FuzzCheck(text.size() <= platform::kMaxPathLength);
      break;
    }
    case 4: {
      std::filesystem::remove(platform::FuzzFolder() / kConfigFileName);
      FuzzCheck(ConfigEditor(toolkit));
      if (TempFolder::Exists(platform::FuzzFolder() / kConfigFileName)) {
        Config saved;
        FuzzCheck(LoadConfig(saved));
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  platform::InFuzzFolder folder;  // where the form reads and saves "TAVDOR.CFG"
  const uint8_t scenario = in.Byte();
  platform::FakePlatform fake;
  fake.idle.limit = 100'000;
  TerminalInput terminal(in);
  platform::Platform platform{fake.video,   fake.console, terminal,       fake.clock,
                              fake.speaker, fake.random,  fake.idle,      fake.child,
                              terminal,     fake.ports,   fake.exitChain, fake.system};
  Toolkit toolkit(platform);
  toolkit.Start();
  toolkit.FillBackground(0x70, 0x17);
  try {
    Run(toolkit, fake, scenario, in);
  } catch (const platform::FakeKeyboard::Exhausted&) {
    // The sysop's keys ran out in the middle; what was checked so far holds.
  }
  FuzzCheck(platform::ConsoleInBounds(fake.console));
  return 0;
}

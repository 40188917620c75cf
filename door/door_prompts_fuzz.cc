// The caller's bytes (and now and then a sysop's key) at the door's own prompts, one after
// another: a key wait, the wait for Enter, the yes/no question, a menu, paging the sysop and
// the chat. The caller hangs up after the last byte, so that every prompt ends; a wait that
// idles on past that is a finding (the fake idle's limit). Throughout, the window stays on
// the door's rows 1-24 with the cursor inside it, row 25 shows only the status line or the
// key help, the chat's divider stays on row 13 while the chat runs, and a menu answers only
// with one of its keys.
#include <cstdint>
#include <string>

#include "door/door.h"
#include "door/scheduled_keys_test_support.h"
#include "platform/fuzz_input.h"
#include "platform/keyboard.h"

namespace {

using platform::FuzzCheck;

constexpr char kKeyHelp[] =
    "  F1 Chat     F2 Boost Time     F3 Beep User     F9 Lower Time     F10 Zap    ";

const std::string& Divider() {
  static const std::string divider = "      \x19\x19  Your Input  \x19\x19" + std::string(19, ' ') +
                                     "\x18\x18    SySop    \x18\x18" + std::string(18, ' ');
  return divider;
}

// The sysop's keys that come into a call: plain keys, Escape, and the function keys but F4
// (the shell) and F10 (which ends the call at once).
void SysopKey(RemoteDoorFixture& f, int64_t at, uint8_t pick, platform::FuzzInput& in) {
  static constexpr uint8_t kScans[] = {platform::scan::kF1, platform::scan::kF2,
                                       platform::scan::kF3, platform::scan::kF5,
                                       platform::scan::kF9};
  if (pick % 4 == 0) {
    f.keys.ExtendedAt(at, kScans[pick / 4 % std::size(kScans)]);
  } else if (pick % 4 == 1) {
    f.keys.At(at, "\x1b");
  } else {
    // A 0 from the keyboard always comes with a scan code after it.
    std::string keys = in.Run(4);
    for (char& c : keys) c = c == 0 ? ' ' : c;
    f.keys.At(at, keys);
  }
}

// Whether the row begins with the text; read straight from video memory, since this is checked
// at every poll of the line.
bool RowStartsWith(const platform::VideoMemory& video, int row, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (video.Char(static_cast<int>(i) + 1, row) != static_cast<uint8_t>(text[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  RemoteDoorFixture f;
  f.fake.idle.limit = 1'000'000;
  f.door.UserName = "Jane Caller";
  f.door.PageStart = static_cast<int16_t>(in.Below(24) * 60);
  f.door.PageHours = static_cast<int16_t>(in.Below(25));

  // The prompts, then when and what the caller (or the sysop) types.
  std::string prompts = in.Run(8);
  int64_t at = 0;
  while (!in.Empty()) {
    at += 10 * in.Byte();
    const uint8_t who = in.Byte();
    if (who < 0xF0) {
      f.Caller(at, in.Run(12));
    } else {
      SysopKey(f, at, in.Byte(), in);
    }
  }
  f.HangUpAt(at + 1000);

  bool inChat = false, dividerShown = false;
  auto check = [&] {
    FuzzCheck(platform::ConsoleInBounds(f.fake.console));
    FuzzCheck(f.fake.console.WindowTop() == 1 && f.fake.console.WindowBottom() == 24);
    // The fixture drew the status line before the caller had a name.
    FuzzCheck(RowStartsWith(f.fake.video, 25, " Jane Caller \xB3") ||
              RowStartsWith(f.fake.video, 25, "  \xB3") ||
              RowStartsWith(f.fake.video, 25, kKeyHelp));
    // Only the chat's closing clear of the screen takes the divider away.
    if (inChat) {
      const bool shown = RowStartsWith(f.fake.video, 13, Divider());
      FuzzCheck(shown || !dividerShown || ScreenText(f.fake) == std::string(24, '\n'));
      dividerShown = shown;
    }
  };
  f.line().onPoll = [&, poll = f.line().onPoll] {
    poll();
    check();
  };

  for (char p : prompts) {
    const uint8_t prompt = static_cast<uint8_t>(p);
    switch (prompt % 7) {
      case 0:
        f.door.GetKey();
        break;
      case 1:
        f.door.WaitForEnter();
        break;
      case 2:
        f.door.AskYesNo(prompt & 0x80);
        break;
      case 3: {
        const KeySet allowed = MakeKeySet(prompt & 0x80 ? "\r\x1b" : "ABIPQR");
        const uint8_t key = f.door.GetMenuKey(allowed);
        FuzzCheck(allowed.test(key) || key == 0);
        break;
      }
      case 4:
        f.door.PageSysop();
        break;
      case 5:
        inChat = true;
        dividerShown = false;
        f.door.ChatRequested = true;
        f.door.Chat();
        inChat = false;
        FuzzCheck(!f.door.ChatRequested);
        break;
      case 6:
        f.door.ShowMinutesLeft();
        break;
    }
    check();
  }
  return 0;
}

// The caller's bytes (and now and then a sysop's key) through the whole menu of a call: the
// ANSI question, the title screen's choices, the instructions and champions with their Enter
// waits, paging, the colour choice where the sysop may join, the games with their turn menus
// and moves, and the play-again question. The caller hangs up after the last byte, so the
// menu always ends; a wait that idles on past that is a finding (the fake idle's limit).
// Throughout, the window stays on rows 1-24 with the cursor inside it and row 25 shows only
// the status line or the key help; at the end the other players' rankings are all still
// there.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/config.h"
#include "door/door.h"
#include "door/scheduled_keys_test_support.h"
#include "game/rules/game_state.h"
#include "game/shell/game_context.h"
#include "game/shell/main_menu.h"
#include "game/shell/rankings_file.h"
#include "platform/fuzz_folder.h"
#include "platform/fuzz_input.h"
#include "platform/keyboard.h"
#include "platform/text_file.h"

namespace {

using platform::FuzzCheck;

constexpr char kKeyHelp[] =
    "  F1 Chat     F2 Boost Time     F3 Beep User     F9 Lower Time     F10 Zap    ";
// A rankings line as the game writes it.
std::string Line(const char* name, uint16_t won, uint16_t lost) {
  return RankingLineText(RankingEntry{PercentWon(won, lost), won, lost, name}) + "\r\n";
}

// Whether the row begins with the text, read straight from video memory.
bool RowStartsWith(const platform::VideoMemory& video, int row, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (video.Char(static_cast<int>(i) + 1, row) != static_cast<uint8_t>(text[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  platform::InFuzzFolder folder;  // where the rankings file is
  const uint8_t setup = in.Byte();
  // A known caller is spared the ANSI question.
  std::ofstream("TAVDOR.RNX", std::ios::binary | std::ios::trunc)
      << Line("Ann Other", 3, 1) << Line("Bo Else", 1, 1)
      << (setup & 1 ? Line("Jane Caller", 1, 1) : std::string());

  RemoteDoorFixture f;
  f.fake.idle.limit = 2'000'000;
  f.door.UserName = "Jane Caller";
  f.door.PageStart = static_cast<int16_t>(setup & 2 ? 540 : 1200);
  Config config;
  GameState game;
  game.Player1.Name = f.door.UserName;
  game.Player2.Name = "COMPUTER";
  game.Player2.Color = 9;
  GameContext context{f.platform, f.door, config, game};

  int64_t at = 0;
  while (!in.Empty()) {
    at += 10 * in.Byte();
    const uint8_t who = in.Byte();
    if (who < 0xF4) {
      f.Caller(at, in.Run(6));
    } else if (who < 0xF8) {
      f.keys.ExtendedAt(at, platform::scan::kF5);  // the sysop joins at the colour choice
    } else if (who < 0xFC) {
      f.keys.At(at, in.Below(2) ? "\r" : "m");  // the sysop's turn
    } else {
      f.keys.ExtendedAt(at, who == 0xFF ? platform::scan::kF1 : platform::scan::kF2);
    }
  }
  f.HangUpAt(at + 1000);

  f.line().onPoll = [&, poll = f.line().onPoll] {
    poll();
    FuzzCheck(platform::ConsoleInBounds(f.fake.console));
    FuzzCheck(f.fake.console.WindowTop() == 1 && f.fake.console.WindowBottom() == 24);
    FuzzCheck(RowStartsWith(f.fake.video, 25, " Jane Caller \xB3") ||
              RowStartsWith(f.fake.video, 25, "  \xB3") ||
              RowStartsWith(f.fake.video, 25, kKeyHelp));
  };
  MainMenu(context);

  std::string rankings;
  FuzzCheck(platform::ReadWholeFile("TAVDOR.RNX", rankings));
  int others = 0;
  for (const RankingLine& line : ParseRankings(rankings)) {
    others += line.Entry && (RankedName(line.Entry->Name) == "Ann Other" ||
                             RankedName(line.Entry->Name) == "Bo Else");
  }
  FuzzCheck(others == 2);
  return 0;
}

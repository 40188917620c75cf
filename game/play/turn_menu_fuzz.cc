// Any bytes from the caller at the turn menu (roll, fresh screen, message, resign) and in its
// message entry, in a game against the computer or the sysop, on either side's turn. The caller
// hangs up after the last byte. The menu returns with a fresh roll, a resignation or play
// stopped; a message is at most 76 characters; nothing is drawn outside rows 1-24 and the
// cursor stays on the screen.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "game/play/play_test_support.h"
#include "game/play/turn_menu.h"
#include "game/play/turn_test_support.h"
#include "platform/fuzz_input.h"

namespace {

using platform::FuzzCheck;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  PlayFixture f(PlayFixture::Mode::kRemote);
  f.fake.idle.limit = 200'000;  // more than the inactivity rule's five minutes of idle steps
  const uint8_t setup = in.Byte();
  f.game.Board.Clear();
  const int pips[][2] = {{1, 2}, {12, 5}, {17, 3}, {19, 5}, {24, -2}, {13, -5}, {8, -3}, {6, -5}};
  for (const auto& p : pips) f.game.Board[p[0]] = static_cast<int16_t>(p[1]);
  if (setup & 1) {
    f.game.Player2.Name = "Jack Sysop";
    f.game.Player2.IsComputer = false;
  }
  f.game.SideToMove = setup & 2 ? -1 : 1;
  f.game.FirstRollPending = (setup & 0x1C) == 0x1C;
  const bool messageOnly = (setup & 0xE0) == 0xE0;

  // The caller's bytes arrive in runs, each once the door has read what came before or, while
  // the door reads none (the sysop's turn), five seconds after the last.
  std::deque<std::string> runs;
  while (!in.Empty()) runs.push_back(in.Run(8));
  int64_t lastRun = 0;
  f.onPoll = [&] {
    FuzzCheck(platform::ConsoleInBounds(f.fake.console));
    FuzzCheck(f.fake.console.WindowTop() == 1 && f.fake.console.WindowBottom() == 24);
    const bool read = f.Line().incoming.empty() && !f.port.DataWaiting();
    if (!read && f.fake.clock.SteadyMs() - lastRun < 5000) return;
    lastRun = f.fake.clock.SteadyMs();
    if (runs.empty()) {
      f.Line().HangUp();
      return;
    }
    f.Line().Type(runs.front());
    runs.pop_front();
  };
  f.door.UserName = "John Doe";
  f.door.UpdateStatusLine();

  if (messageOnly) {
    const std::string message = EnterMessage(f.door);
    FuzzCheck(message.size() <= 76);
  } else {
    RecordedEndScreens endScreens(f.game);
    PlayContext play{f.board, endScreens, "Jack Sysop", "Zed Quarrow"};
    TurnMenu(play);
    const bool rolled =
        f.game.Die1 >= 1 && f.game.Die1 <= 6 && f.game.Die2 >= 1 && f.game.Die2 <= 6;
    FuzzCheck(rolled || f.game.GameOver || !f.door.Online() || f.door.Aborted ||
              (setup & 0x1C) == 0x1C);
  }
  FuzzCheck(platform::ConsoleInBounds(f.fake.console));
  FuzzCheck(f.Row(25, 1, 11) == " John Doe \xB3");
  return 0;
}

// Any bytes from the caller during a move selection: the selection ends (by a move, or when
// the line drops after the last byte) without a crash and without waiting forever.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "game/play/play_test_support.h"
#include "game/play/select_move.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  PlayFixture f(PlayFixture::Mode::kRemote);
  f.fake.idle.limit = 200'000;  // more than the inactivity rule's five minutes of idle steps
  f.game.Board.Clear();
  const int pips[][2] = {{1, 2}, {12, 5}, {17, 3}, {19, 5}, {24, -2}, {13, -5}, {8, -3}, {6, -5}};
  for (const auto& p : pips) f.game.Board[p[0]] = static_cast<int16_t>(p[1]);
  f.game.Die1 = static_cast<uint8_t>(1 + data[0] % 6);
  f.game.Die2 = static_cast<uint8_t>(data[1] % 7);
  f.game.SideToMove = data[1] & 0x80 ? -1 : 1;

  // The bytes arrive in runs whose lengths the input gives.
  std::deque<std::string> runs;
  for (size_t i = 2; i < size;) {
    const size_t n = 1 + data[i++] % 8;
    runs.emplace_back(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
    i += n;
  }
  f.onPoll = [&] {
    if (!f.Line().incoming.empty() || f.port.DataWaiting()) return;
    if (runs.empty()) {
      f.Line().HangUp();
      return;
    }
    f.Line().Type(runs.front());
    runs.pop_front();
  };
  int16_t from = 0, to = 0;
  bool turnOver = false;
  SelectMove(f.board, from, to, turnOver);
  return 0;
}

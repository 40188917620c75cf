// What a full board costs: the bytes DrawBoardFrame and DrawAllPips send down the caller's
// line and the time those bytes take at 2400 bits per second (ten bits a byte), and the CPU
// time of the drawing: locally (the board code and the local interpreter), and over the line
// (the simulated UART and its interrupt per byte added).
#include <benchmark/benchmark.h>

#include "game/play/play_test_support.h"

namespace {

using Mode = PlayFixture::Mode;

void SetUpGame(GameState& g, uint8_t variant) {
  g.Variant = variant;
  g.Board.Clear();
  if (variant == kAceyDeucey) {
    g.Board[Start1] = 15;
    g.Board[Start2] = -15;
    return;
  }
  const int pips[][2] = {{1, 2}, {12, 5}, {17, 3}, {19, 5}, {24, -2}, {13, -5}, {8, -3}, {6, -5}};
  for (const auto& p : pips) g.Board[p[0]] = static_cast<int16_t>(p[1]);
}

void Drawing(benchmark::State& state, Mode mode, uint8_t variant) {
  PlayFixture f(mode);
  SetUpGame(f.game, variant);
  size_t bytes = 0;
  for (auto _ : state) {
    f.Line().sent.clear();
    f.board.DrawBoardFrame();
    f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
    f.serial.hardware.Flush();
    bytes = f.Line().sent.size();
    benchmark::DoNotOptimize(bytes);
  }
  if (mode == Mode::kRemote) {
    state.counters["line_bytes"] = static_cast<double>(bytes);
    state.counters["seconds_at_2400bps"] = static_cast<double>(bytes) * 10.0 / 2400.0;
  }
}

void BM_BackgammonLocal(benchmark::State& s) { Drawing(s, Mode::kLocal, kBackgammon); }
void BM_AceyDeuceyLocal(benchmark::State& s) { Drawing(s, Mode::kLocal, kAceyDeucey); }
void BM_BackgammonOnTheLine(benchmark::State& s) { Drawing(s, Mode::kRemote, kBackgammon); }
void BM_AceyDeuceyOnTheLine(benchmark::State& s) { Drawing(s, Mode::kRemote, kAceyDeucey); }

}  // namespace

BENCHMARK(BM_BackgammonLocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AceyDeuceyLocal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgammonOnTheLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AceyDeuceyOnTheLine)->Unit(benchmark::kMicrosecond);

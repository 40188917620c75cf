// Speed of the computer's decision: scoring one candidate, and the whole choice of a move
// (race test, first movable pip, candidate list, scores, best) for positions taken from
// seeded games of both variants.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/rules/rules.h"
#include "game/rules/self_play.h"
#include "platform/fake_platform.h"

namespace {

// Positions with player 2 to move, gathered along games the computer plays against itself.
const std::vector<GameState>& Positions() {
  // Built once, on first use, and shared. The benchmarks call this before their timed loop, so
  // playing the games costs them nothing, and pointers to the positions stay valid because the
  // list no longer grows.
  static const std::vector<GameState> positions = [] {
    std::vector<GameState> found;
    platform::FakeRandom random(2024);
    // The size is tested only between games, so the last game is finished and the list can end up
    // longer than 4000.
    for (int game = 0; found.size() < 4000; ++game) {
      GameState g;
      g.Variant = game % 2 ? kAceyDeucey : kBackgammon;
      StartingPosition(g.Variant, g.Board);
      for (int turn = 0; turn < 400 && !GameWon(g); ++turn) {
        g.SideToMove = turn % 2 ? -1 : 1;
        if (NoEntryPossible(g)) continue;
        g.Die1 = RollDie(random);
        g.Die2 = RollDie(random);
        g.DoublesActive = false;
        for (int move = 0; move < 2 && !GameWon(g); ++move) {
          // Copied before the computer decides, so the benchmark faces the same choice.
          if (g.SideToMove == -1) found.push_back(g);
          int16_t from = 0, to = 0;
          if (!ComputerMoveForSide(g, from, to)) break;
          RemovePip(g, from);
          AddPip(g, 0, to);
          g.SideCursor() = from;
        }
      }
    }
    return found;
  }();
  return positions;
}

void BM_ScoreCandidate(benchmark::State& state) {
  struct Scoring {
    const GameState* game;
    MoveCandidate candidate;
    bool race;
  };
  // Candidates and the race test are worked out in advance, which leaves only the scoring inside
  // the timed loop.
  std::vector<Scoring> work;
  for (const GameState& g : Positions()) {
    CandidateList list;
    CollectCandidates(g, list);
    for (int i = 0; i < list.size; ++i) work.push_back({&g, list.items[i], IsRace(g)});
  }
  size_t i = 0;
  for (auto _ : state) {
    const Scoring& s = work[i];
    benchmark::DoNotOptimize(ScoreCandidate(*s.game, s.candidate.From, s.candidate.To, s.race));
    if (++i == work.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreCandidate);

void BM_ComputerMoveDecision(benchmark::State& state) {
  // A private copy, because the decision works on the game itself and the shared positions must
  // stay as they were.
  std::vector<GameState> positions = Positions();
  size_t i = 0;
  for (auto _ : state) {
    GameState& g = positions[i];
    const uint8_t die1 = g.Die1, die2 = g.Die2;
    const int16_t cursor = g.Player2.Cursor;
    int16_t from = 0, to = 0;
    benchmark::DoNotOptimize(DecideComputerMove(g, from, to));
    benchmark::DoNotOptimize(from);
    // The dice and the cursor are put back after each decision, so that a later pass over the list
    // meets the same positions as the first.
    g.Die1 = die1;
    g.Die2 = die2;
    g.Player2.Cursor = cursor;
    if (++i == positions.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputerMoveDecision);

void BM_SelfPlayGame(benchmark::State& state) {
  platform::FakeRandom random(3);
  // Handing over the checksum keeps the result in use, so the compiler cannot drop the game.
  for (auto _ : state) benchmark::DoNotOptimize(SelfPlay(1, random).checksum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SelfPlayGame);

}  // namespace

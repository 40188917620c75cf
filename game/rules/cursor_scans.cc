#include "game/rules/cursor_scans.h"

#include "game/rules/move_rules.h"

namespace {

// The side's path in slot numbers: it runs from Start() in steps of Step() to Last().
struct Path {
  int side;
  uint8_t variant;
  int Step() const { return side; }
  int Start() const {
    if (side == 1) return variant == kAceyDeucey ? Start1 : Home2;
    return variant == kAceyDeucey ? Start2 : Home1;
  }
  int StartSlot() const { return side == 1 ? Start1 : Start2; }
  int FirstPoint() const { return side == 1 ? 1 : 24; }
  int Last() const { return side == 1 ? 24 : 1; }
  int OwnHome() const { return side == 1 ? Home1 : Home2; }
  // The slot lies at or beyond a, in the path's direction.
  bool AtOrPast(int slot, int a) const { return side * slot >= side * a; }
};

Path PathOf(const GameState& game) { return Path{game.SideToMove, game.Variant}; }

bool Movable(const GameState& game, int slot) {
  if (!game.Board.Holds(slot)) return false;
  return game.SideToMove * game.Board[slot] > 0 && CanMoveFrom(game, static_cast<int16_t>(slot));
}

bool OnBar(const GameState& game) {
  return game.SideToMove == 1 ? game.Board[Bar1] > 0 : game.Board[Bar2] < 0;
}

// While pips are on the bar the bar is the only stop; it is movable when the side can enter.
bool StopOnBar(GameState& game) {
  const bool side1 = game.SideToMove == 1;
  if (!CanMoveFrom(game, side1 ? Home2 : Home1)) return false;
  game.SideCursor() = side1 ? Bar1 : Bar2;
  return true;
}

// Walks from slot in direction step, stopping at the first movable slot; at the end slot it
// wraps once to the restart slot. A start already past the end counts as reaching it.
bool Scan(GameState& game, int slot, int step, int end, int restart) {
  bool wrapped = false;
  for (;;) {
    if (Movable(game, slot)) {
      game.SideCursor() = static_cast<int16_t>(slot);
      return true;
    }
    if (step * slot >= step * end) {
      if (wrapped) return false;
      wrapped = true;
      slot = restart;
      continue;
    }
    slot += step;
  }
}

}  // namespace

bool FirstMovable(GameState& game) {
  if (OnBar(game)) return StopOnBar(game);
  const Path path = PathOf(game);
  const int16_t cursor = game.SideCursor();
  const int from = CanMoveFrom(game, cursor) ? cursor : path.Start();
  return Scan(game, from, path.Step(), path.Last(), path.Start());
}

void NextMovable(GameState& game) {
  if (OnBar(game)) {
    game.SideCursor() = game.SideToMove == 1 ? Bar1 : Bar2;
    return;
  }
  const Path path = PathOf(game);
  for (int slot = game.SideCursor() + path.Step(); !path.AtOrPast(slot, path.Last() + path.Step());
       slot += path.Step()) {
    if (Movable(game, slot)) {
      game.SideCursor() = static_cast<int16_t>(slot);
      return;
    }
  }
  game.SideCursor() = static_cast<int16_t>(path.StartSlot());
  FirstMovable(game);
}

void PrevMovable(GameState& game) {
  if (OnBar(game)) {
    game.SideCursor() = game.SideToMove == 1 ? Bar1 : Bar2;
    return;
  }
  const Path path = PathOf(game);
  for (int slot = game.SideCursor() - path.Step(); path.AtOrPast(slot, path.StartSlot());
       slot -= path.Step()) {
    if (Movable(game, slot)) {
      game.SideCursor() = static_cast<int16_t>(slot);
      return;
    }
  }
  game.SideCursor() = static_cast<int16_t>(path.Last());
  if (FirstMovableReverse(game)) return;
  // The reverse scan never looks at START: when only START pips can move it would leave the
  // cursor on the last point, where nothing stands that can move.
  game.SideCursor() = static_cast<int16_t>(path.StartSlot());
  FirstMovable(game);
}

bool FirstMovableReverse(GameState& game) {
  if (OnBar(game)) return StopOnBar(game);
  const Path path = PathOf(game);
  const int16_t cursor = game.SideCursor();
  const int from = CanMoveFrom(game, cursor) ? cursor : path.OwnHome();
  return Scan(game, from, -path.Step(), path.FirstPoint(), path.OwnHome());
}

/*
 * Applies the rules of a move to the game: which destination a source offers, which die the move
 * costs, and how pips leave and land. SideToMove serves as a sign, so one formula covers both
 * directions of travel and both signs of the counts. ChooseDestination writes only the side's
 * cursor and DieChoice, looking ahead on a copy of the board through MovesLeftAfter. UseDie,
 * RemovePip and AddPip change the dice and the board, and report to the observer when there is
 * one.
 */
#include "game/rules/move_rules.h"

#include <algorithm>
#include <cstdlib>

#include "game/rules/position.h"

// Both START slots lie two away from the slot their pips are counted from: player 2's 27 becomes
// 25, so a 4 leads to 21. Bar slots pass through unchanged.
int16_t RulesSource(int16_t slot) {
  if (slot == Start1) return Home2;
  if (slot == Start2) return Home1;
  return slot;
}

bool AllHome(const GameState& game, int16_t slot) {
  return position::AllHome(game.Board, game.SideToMove, slot);
}

bool PipBehind(const GameState& game, int16_t slot) {
  return position::PipBehind(game.Board, game.SideToMove, slot);
}

// Considers both dice together; to judge one die alone, position::CanMoveFrom is called with 0 for
// the other.
bool CanMoveFrom(const GameState& game, int16_t slot) {
  return position::CanMoveFrom(game.Board, game.SideToMove, game.Die1, game.Die2, slot);
}

namespace {

// The bear-off rule of a destination beyond the last point: overshooting is allowed for a pip
// with none behind it, or (the callers having checked the source) when this die is not the
// larger one.
bool OfferTarget(const GameState& game, int16_t source, int target, int die, int otherDie,
                 int16_t& cursor) {
  const int s = game.SideToMove;
  const bool onPoint = s == 1 ? target <= 24 : target >= 1;
  if (onPoint) {
    cursor = static_cast<int16_t>(target);
    return true;
  }
  if (!AllHome(game, source)) return false;
  if (die <= otherDie || !PipBehind(game, source)) {
    cursor = static_cast<int16_t>(target);
    return true;
  }
  const int home = s == 1 ? Home1 : Home2;
  // With a pip behind and the larger die, only an exact bear-off remains, such as player 1 from 22
  // with a 3.
  if (target == home) {
    cursor = static_cast<int16_t>(home);
    return true;
  }
  return false;
}

}  // namespace

void ChooseDestination(GameState& game, int16_t source) {
  const int s = game.SideToMove;
  int16_t& cursor = game.SideCursor();
  // OfferTarget writes the cursor only when it accepts, so this value is what a refusal leaves
  // behind.
  cursor = kNoDestination;
  const int16_t a = RulesSource(source);
  const int t1 = a + s * game.Die1;
  const int t2 = a + s * game.Die2;
  // A target past the last point counts as open here; whether the pip may bear off is
  // OfferTarget's decision.
  auto open = [&](int t) {
    const bool beyond = s == 1 ? t > 24 : t < 1;
    return beyond || !position::Blocked(game.Board, s, t);
  };
  const bool both = game.Die1 != 0 && game.Die2 != 0;
  // Player 1 is steered to the order of the dice that keeps a move for the second one.
  if (s == 1 && both && MovesLeftAfter(game, a, 1) == 0 && MovesLeftAfter(game, a, 2) > 0) {
    game.DieChoice = 2;
  }
  if (game.Die1 != 0 && game.DieChoice == 1 && open(t1)) {
    OfferTarget(game, a, t1, game.Die1, game.Die2, cursor);
    return;
  }
  if (game.Die2 != 0 && open(t2)) {
    if (s == 1 && game.Die1 != 0 && MovesLeftAfter(game, a, 2) == 0 &&
        MovesLeftAfter(game, a, 1) > 0) {
      // The cursor still holds kNoDestination, so die 2 is not offered when playing it first would
      // waste die 1.
      return;
    }
    if (OfferTarget(game, a, t2, game.Die2, game.Die1, cursor)) game.DieChoice = 2;
  }
}

int MovesLeftAfter(const GameState& game, int16_t source, int die) {
  const int s = game.SideToMove;
  const uint8_t played = die == 1 ? game.Die1 : game.Die2;
  const uint8_t left = die == 1 ? game.Die2 : game.Die1;
  // -1 means the die cannot be played at all, which keeps it apart from 0, a legal move that
  // leaves nothing for the other die.
  if (!position::CanMoveFrom(game.Board, s, played, 0, source)) return -1;
  // The move is played on a copy; a lone opposing pip on the target goes to its bar, as in
  // AddPip, so that the hitter stands there for the other die.
  BoardCounts board = game.Board;
  const int target = std::clamp(RulesSource(source) + s * played, 0, 25);
  if (board.Holds(source)) board[source] = static_cast<int16_t>(board[source] - s);
  if (board[target] == -s) {
    board[target] = 0;
    const int bar = s == 1 ? Bar2 : Bar1;
    board[bar] = static_cast<int16_t>(board[bar] - s);
  }
  board[target] = static_cast<int16_t>(board[target] + s);
  int count = 0;
  for (int16_t slot = 0; slot <= 27; ++slot) {
    // Counts slots that can move, not pips: a stack of three adds one.
    if (s * board[slot] > 0 && position::CanMoveFrom(board, s, left, 0, slot)) ++count;
  }
  return count;
}

// The source must already be in RulesSource form and the target clamped to 0 to 25, or the sums
// below will not match.
void UseDie(GameState& game, int16_t source, int16_t target, BoardObserver* observer) {
  if (game.DoublesActive) return;
  int die = 0;
  if (game.Die1 != 0 && game.Die2 != 0) {
    const int s = game.SideToMove;
    const int r1 = source + s * game.Die1;
    const int r2 = source + s * game.Die2;
    // Measured along the side's path, so that "beyond" means past the home for either side.
    const int along1 = s * r1, along2 = s * r2, alongTarget = s * target;
    const int pastHome = s == 1 ? 25 : 0;
    if (along1 > s * pastHome && along2 > s * pastHome) {
      // When both dice overshoot, the smaller is used, and die 1 if they are equal: player 1 on 23
      // with 6 and 4 spends the 4.
      die = game.Die1 > game.Die2 ? 2 : 1;
    } else if (r1 == target || (along1 > alongTarget && along2 < alongTarget)) {
      // Die 1 fits exactly, or it overshoots where die 2 falls short: player 1 from 21 to 25 with
      // 6 and 2 spends the 6.
      die = 1;
    } else {
      die = 2;
    }
  } else if (game.Die1 != 0) {
    die = 1;
  } else if (game.Die2 != 0) {
    die = 2;
  }
  if (die == 0) return;
  (die == 1 ? game.Die1 : game.Die2) = 0;
  if (observer) observer->DieUsed(die);
}

void RemovePip(GameState& game, int16_t source, BoardObserver* observer) {
  const int s = game.SideToMove;
  // On entry the source is the home slot next to the bar: 0 - 1 gives Bar1, 25 + 1 gives Bar2.
  // EnteringFromBar must therefore be set before this call.
  const int16_t slot = game.EnteringFromBar ? static_cast<int16_t>(source - s) : source;
  if (!game.Board.Holds(slot)) return;
  const int before = std::abs(game.Board[slot]);
  game.Board[slot] = static_cast<int16_t>(game.Board[slot] - s);
  if (observer) observer->PipRemoved(slot, before);
}

void AddPip(GameState& game, uint8_t colour, int16_t target, BoardObserver* observer) {
  const int s = game.SideToMove;
  const int16_t slot = std::clamp<int16_t>(target, 0, 25);
  if (game.Board[slot] == -s) {
    // Clearing the slot first lets the hitter count as one; added to the opposing pip it would
    // cancel to 0.
    game.Board[slot] = 0;
    const int16_t bar = s == 1 ? Bar2 : Bar1;
    game.Board[bar] = static_cast<int16_t>(game.Board[bar] - s);
    if (observer) observer->PipHit(bar);
  }
  game.Board[slot] = static_cast<int16_t>(game.Board[slot] + s);
  if (observer) observer->PipAdded(slot, std::abs(game.Board[slot]), colour);
}

bool NoEntryPossible(const GameState& game) {
  const BoardCounts& b = game.Board;
  if (game.SideToMove == 1) {
    if (b[Bar1] <= 0) return false;
    for (int p = 1; p <= 6; ++p) {
      // A single opposing pip can be hit, so a point is closed only from two pips up.
      if (b[p] > -2) return false;
    }
    return true;
  }
  if (b[Bar2] >= 0) return false;
  for (int p = 19; p <= 24; ++p) {
    if (b[p] < 2) return false;
  }
  return true;
}

bool GameWon(const GameState& game) {
  // Checks both homes, whichever side is to move; player 2's count is negative.
  return game.Board[Home2] <= -kPipsPerSide || game.Board[Home1] >= kPipsPerSide;
}

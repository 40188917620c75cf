#pragma once
// The move rules' core over a bare board, a side (+1 or -1) and the dice to test with, so that
// a look-ahead can test moves on a copy of the board or with one die only, without touching
// the game state.
#include <algorithm>
#include <cstdint>

#include "game/rules/game_state.h"

namespace position {

// A slot outside the board reads 0, as the slack slots beyond either home do.
inline int Count(const BoardCounts& board, int slot) { return board.Holds(slot) ? board[slot] : 0; }

inline bool Blocked(const BoardCounts& board, int side, int point) {
  return side == 1 ? Count(board, point) <= -2 : Count(board, point) >= 2;
}

inline bool AllHome(const BoardCounts& board, int side, int slot) {
  if (side == 1) {
    if (slot < 19) return false;
    for (int i = Start1; i <= 18; ++i) {
      if (board[i] > 0) return false;
    }
    return true;
  }
  if (slot > 6) return false;
  for (int i = 7; i <= Start2; ++i) {
    if (board[i] < 0) return false;
  }
  return true;
}

inline bool PipBehind(const BoardCounts& board, int side, int slot) {
  if (side == 1) {
    for (int i = std::min(slot - 1, int{kLastSlot}); i >= Bar1; --i) {
      if (board[i] > 0) return true;
    }
    return false;
  }
  for (int i = std::max(slot + 1, int{kFirstSlot}); i <= Bar2; ++i) {
    if (board[i] < 0) return true;
  }
  return false;
}

// Whether one die (0: none) carries a pip of the side from the slot: onto an open point, onto
// the home exactly when all are home, or beyond it when no pip is behind.
inline bool DieMoves(const BoardCounts& board, int side, int slot, int die) {
  if (die == 0) return false;
  const int t = slot + side * die;
  if (side == 1 ? t <= 24 : t >= 1) return !Blocked(board, side, t);
  if (!AllHome(board, side, slot)) return false;
  const int home = side == 1 ? Home1 : Home2;
  if (t == home) return true;
  return !PipBehind(board, side, slot);
}

inline bool CanMoveFrom(const BoardCounts& board, int side, int die1, int die2, int slot) {
  if (side == 1 && slot == Start1) slot = Home2;
  if (side == -1 && slot == Start2) slot = Home1;
  return DieMoves(board, side, slot, die1) || DieMoves(board, side, slot, die2);
}

}  // namespace position

/*
 * Rolls a die and lays out a cleared board, one side's pips as positive counts, the other's as
 * negative.
 */
#include "game/rules/board_setup.h"

#include <cmath>

uint8_t RollDie(platform::RandomSource& random) {
  const double r = random.Next();
  // An r of 0.05 gives floor(0.75) = 0, face 1; 0.95 gives floor(5.25) = 5, face 6.
  return static_cast<uint8_t>(1 + static_cast<int>(std::floor(5.0 * r + 0.5)));
}

namespace {

// Sets only these eight points, so the board must be cleared first; each side totals 15.
void StandardPosition(BoardCounts& board) {
  board[1] = 2;
  board[12] = 5;
  board[17] = 3;
  board[19] = 5;
  board[24] = -2;
  board[13] = -5;
  board[8] = -3;
  board[6] = -5;
}

}  // namespace

void StartingPosition(uint8_t variant, BoardCounts& board) {
  board.Clear();
  if (variant == kAceyDeucey) {
    board[Start1] = kPipsPerSide;
    board[Start2] = -kPipsPerSide;
  } else {
    StandardPosition(board);
  }
}

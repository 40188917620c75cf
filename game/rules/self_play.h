#pragma once
// Two computer players playing whole games with the turn rules, without screens: the roll for
// start, two moves per roll or four for a double, the acey-deucey 1-2 with its chosen double
// and its further roll, and the turn without a roll for a side that can't enter. Player 1 plays
// with the computer's choice seen from its side of the board. The checksum of every move and
// every final board is the rules' signature: an unintended change of a rule changes it.
#include <cstdint>

#include "game/rules/board_observer.h"
#include "game/rules/game_state.h"
#include "platform/random_source.h"

struct SelfPlayResult {
  uint64_t checksum = 0;
  int games = 0;
  int wins1 = 0;
  int wins2 = 0;
  int unfinished = 0;  // games stopped at the turn limit
  long moves = 0;
  long turns = 0;
  BoardCounts lastBoard;  // how the last game ended
};

// A game stops unfinished after this many pairs of turns (two sides that can't enter would
// otherwise pass their turns for ever).
inline constexpr int kSelfPlayTurnLimit = 2000;

// Plays the games, backgammon and acey-deucey in turn starting with backgammon, from the
// built-in starting positions. The observer, when given, sees every stack step and used die.
SelfPlayResult SelfPlay(int games, platform::RandomSource& random,
                        BoardObserver* observer = nullptr);

// The computer's choice of move for the side to move, player 1 included (played on the board
// seen from the other side); false when nothing can move.
bool ComputerMoveForSide(GameState& game, int16_t& FromSlot, int16_t& ToSlot,
                         BoardObserver* observer = nullptr);
// The computer's double after a 1-2, for the side to move.
void ComputerDoublesForSide(GameState& game);

#pragma once
// The computer's decisions as player 2: which single-die move to make, scored one die at a
// time with a fixed table of weights, and which double to take after an acey-deucey 1-2.
#include <array>
#include <cstdint>

#include "game/rules/board_observer.h"
#include "game/rules/game_state.h"

// The sides can no longer meet: both bars empty and no pip of the opponent ahead of the side's
// rearmost point (pips at START are not looked at).
bool IsRace(const GameState& game);

struct MoveCandidate {
  int16_t From = kNoDestination;
  int16_t To = kNoDestination;  // the raw target, which may lie beyond the home
  int16_t Die = 0;              // 1 or 2; 0 in a candidate that stands for none
  int16_t Score = 0;
};

// Every legal single-die move of player 2, die 1's first, each in ascending source order.
// Sized for any board a starting-position file can set up, not only for fifteen pips.
struct CandidateList {
  std::array<MoveCandidate, 2 * 27> items;
  int size = 0;
};
void CollectCandidates(const GameState& game, CandidateList& list);

// The candidate's score by the weights table; the counts are read before the move.
int16_t ScoreCandidate(const GameState& game, int16_t from, int16_t to, bool race);

// The first candidate with the highest score, or one with Die 0 when player 2 has none.
MoveCandidate ChooseComputerCandidate(const GameState& game, bool race);

// For player 2 as the side to move: the score of a double of the value: 4 or 0 from the bar by
// whether it enters, else the number of pips on the points it can move from.
int DoublesScore(GameState& game, uint8_t value);
// Sets Die1 and Die2 to the double with the best score, the higher value winning a tie, and
// returns it. Leaves player 2's cursor where the last bar test put it.
uint8_t ChooseComputerDoubles(GameState& game);

// The whole choice of one move without the board screen: false when nothing can move (the rest
// of the turn is lost, DoublesActive cleared); else the move in the form the turn loop performs,
// with its die used up.
bool DecideComputerMove(GameState& game, int16_t& FromSlot, int16_t& ToSlot,
                        BoardObserver* observer = nullptr);

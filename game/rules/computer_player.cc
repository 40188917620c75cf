/*
 * Decides player 2's next single-die move, or the double it takes, with SideToMove expected to be
 * -1. FirstMovable settles whether anything can move and whether the bar comes first; off the bar,
 * the legal moves are listed, scored against the unmoved board and the best one kept. The choice
 * travels through player 2's cursor to the out parameters and a die is used up, but no pip is
 * moved here. Trying a double overwrites the dice in the game itself.
 */
#include "game/rules/computer_player.h"

#include <algorithm>
#include <cstdlib>

#include "game/rules/cursor_scans.h"
#include "game/rules/move_rules.h"
#include "game/rules/position.h"

bool IsRace(const GameState& game) {
  const BoardCounts& b = game.Board;
  if (b[Bar1] != 0 || b[Bar2] != 0) return false;
  if (game.SideToMove == -1) {
    int n = 0;
    for (int p = 24; p >= 1 && n == 0; --p) {
      if (b[p] < 0) n = p;
    }
    // n is 0 when no point holds a pip of player 2, and 1 when only point 1 does; neither counts
    // as a race.
    if (n < 2) return false;
    for (int p = 1; p <= n; ++p) {
      if (b[p] > 0) return false;
    }
    return true;
  }
  int c = 24;
  for (int p = 1; p <= 24; ++p) {
    if (b[p] > 0) {
      c = p;
      break;
    }
  }
  // 24 also stands for "no pip found", so player 1 with nothing on the points is no race either.
  if (c > 23) return false;
  for (int p = c; p <= 24; ++p) {
    if (b[p] < 0) return false;
  }
  return true;
}

void CollectCandidates(const GameState& game, CandidateList& list) {
  list.size = 0;
  const uint8_t dice[2] = {game.Die1, game.Die2};
  for (int16_t k = 1; k <= 2; ++k) {
    const uint8_t die = dice[k - 1];
    for (int16_t p = 1; p <= Start2; ++p) {
      // The 0 in place of the other die makes each die stand on its own.
      if (game.Board[p] >= 0 || !position::CanMoveFrom(game.Board, -1, die, 0, p)) continue;
      // A START pip is measured from 25, so a 4 takes it to 21, not 23.
      const int16_t to = static_cast<int16_t>((p == Start2 ? Home1 : p) - die);
      list.items[list.size++] = MoveCandidate{p, to, k, 0};
    }
  }
}

int16_t ScoreCandidate(const GameState& game, int16_t from, int16_t to, bool race) {
  const int countFrom = position::Count(game.Board, from);
  const int countTo = position::Count(game.Board, to);
  const int sizeFrom = std::abs(countFrom);
  const int sizeTo = std::abs(countTo);
  int score = 0;
  if (from <= 6 && to != 0) score -= 4;
  if (to <= 0) {
    score += 17;
    if (to == 0) score += 7;
    if (race) score += 20;
  }
  if (sizeFrom == 2) {
    if (!race) score -= 10;
    if (from >= 19) score += 3;
    if (game.Die2 == 0) score += 7;
  }
  if (to >= 1 && countTo == 0) {
    if (!race) score -= 6;
    if (to <= 6) score -= 3;
  }
  if (sizeFrom == 1) score += 11;
  if (sizeTo == 1) score += 12;
  // A lone pip of player 2 earns this row and the sizeTo one, 24 in all; hitting a lone opposing
  // pip earns only the 12.
  if (countTo == -1) score += 12;
  if (sizeTo > 2) score -= sizeTo;
  if (sizeFrom > 2) score += 4 + sizeFrom;
  if (from >= 19) score += 15;
  // The source rows add up: from 20 a move gets 15 + 7 + 3 = 25, or 55 in a race.
  if (from >= 13) score += 7;
  if (from <= 6 && to >= 1) score -= race ? 20 : 10;
  if (from >= 7) score += race ? 33 : 3;
  return static_cast<int16_t>(score);
}

MoveCandidate ChooseComputerCandidate(const GameState& game, bool race) {
  CandidateList list;
  CollectCandidates(game, list);
  MoveCandidate best;
  for (int i = 0; i < list.size; ++i) {
    MoveCandidate& c = list.items[i];
    c.Score = ScoreCandidate(game, c.From, c.To, race);
    // Scores can be negative, so Die 0 rather than a low score marks that nothing is chosen yet.
    if (best.Die == 0 || c.Score > best.Score) best = c;
  }
  return best;
}

int DoublesScore(GameState& game, uint8_t value) {
  game.Die1 = value;
  game.Die2 = 0;
  if (game.Board[Bar2] < 0) {
    game.DieChoice = 1;
    ChooseDestination(game, Home1);
    return game.Player2.Cursor != kNoDestination ? 4 : 0;
  }
  int score = 0;
  for (int16_t p = 1; p <= 24; ++p) {
    if (game.Board[p] < 0 && CanMoveFrom(game, p)) score -= game.Board[p];
  }
  return score;
}

uint8_t ChooseComputerDoubles(GameState& game) {
  uint8_t chosen = 1;
  int best = -1;
  for (uint8_t v = 1; v <= 6; ++v) {
    const int score = DoublesScore(game, v);
    if (score >= best) {
      best = score;
      chosen = v;
    }
  }
  // The last trial leaves Die1 at 6 and Die2 at 0, so both must be set again.
  game.Die1 = game.Die2 = chosen;
  return chosen;
}

bool DecideComputerMove(GameState& game, int16_t& FromSlot, int16_t& ToSlot,
                        BoardObserver* observer) {
  const bool race = IsRace(game);
  game.DieChoice = 1;
  if (!FirstMovable(game)) {
    game.DoublesActive = false;
    return false;
  }
  // Read this before ChooseDestination runs, which overwrites the cursor.
  game.EnteringFromBar = game.Player2.Cursor == Bar2;
  if (game.EnteringFromBar) {
    // A bar entry is not scored: die 1 enters whenever its point is open.
    FromSlot = Home1;
    game.DieChoice = 1;
    ChooseDestination(game, FromSlot);
    if (game.Player2.Cursor == kNoDestination) {
      game.DieChoice = 2;
      ChooseDestination(game, FromSlot);
    }
    if (game.Player2.Cursor == kNoDestination) {
      game.DoublesActive = false;
      return false;
    }
  } else {
    const MoveCandidate best = ChooseComputerCandidate(game, race);
    if (best.Die == 0) {
      game.DoublesActive = false;
      return false;
    }
    FromSlot = best.From;
    game.Player2.Cursor = best.To;
  }
  ToSlot = std::clamp<int16_t>(game.Player2.Cursor, 0, 25);
  // The die is worked out from the two slots, not taken from best.Die; when both dice overshoot
  // the home, the smaller one is used.
  UseDie(game, RulesSource(FromSlot), ToSlot, observer);
  return true;
}

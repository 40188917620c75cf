#pragma once
// Positions for the rules' tests: a game state from a few (slot, count) pairs, the same game
// seen from the other side, and an observer that writes down the stack steps it is told of.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/rules/board_observer.h"
#include "game/rules/game_state.h"

struct Pips {
  int slot;
  int count;
};

inline GameState MakeGame(int side, std::initializer_list<Pips> pips, int die1, int die2,
                          uint8_t variant = kBackgammon) {
  GameState game;
  game.SideToMove = static_cast<int16_t>(side);
  game.Variant = variant;
  game.Die1 = static_cast<uint8_t>(die1);
  game.Die2 = static_cast<uint8_t>(die2);
  for (const Pips& p : pips) game.Board[p.slot] = static_cast<int16_t>(p.count);
  return game;
}

inline int MirrorSlot(int slot) { return slot == kNoDestination ? kNoDestination : 25 - slot; }

// Player 1's position as player 2's and the other way round, with the side to move and the
// cursors turned over too.
inline GameState Mirrored(const GameState& game) {
  GameState m = game;
  m.Board.Clear();
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    if (m.Board.Holds(25 - slot)) m.Board[25 - slot] = static_cast<int16_t>(-game.Board[slot]);
  }
  m.SideToMove = static_cast<int16_t>(-game.SideToMove);
  m.Player1.Cursor = static_cast<int16_t>(MirrorSlot(game.Player2.Cursor));
  m.Player2.Cursor = static_cast<int16_t>(MirrorSlot(game.Player1.Cursor));
  return m;
}

class RecordingObserver : public BoardObserver {
 public:
  std::vector<std::string> steps;
  void PipRemoved(int16_t slot, int sizeBefore) override {
    steps.push_back("removed " + std::to_string(slot) + " of " + std::to_string(sizeBefore));
  }
  void PipAdded(int16_t slot, int sizeAfter, uint8_t colour) override {
    steps.push_back("added " + std::to_string(slot) + " now " + std::to_string(sizeAfter) +
                    " colour " + std::to_string(colour));
  }
  void PipHit(int16_t bar) override { steps.push_back("hit to " + std::to_string(bar)); }
  void DieUsed(int die) override { steps.push_back("die " + std::to_string(die)); }
};

#pragma once
// The board screen: the title, the frame with its 24 point columns and two home columns, the
// bar and START boxes with their counts, the players' labels, the dice, the move cursors and
// the arrow-key help, all drawn through the door so the caller and the sysop see the same.
// It only draws; the counts it shows are the game state's. It follows the rules' stack steps
// as their observer, so every pip that moves is redrawn where it moved.
#include <cstdint>
#include <string_view>

#include "door/door.h"
#include "game/rules/board_observer.h"
#include "game/rules/game_state.h"

class BoardScreen : public BoardObserver {
 public:
  BoardScreen(Door& door, GameState& game);
  BoardScreen(const BoardScreen&) = delete;
  BoardScreen& operator=(const BoardScreen&) = delete;

  // The whole screen except pips, counts and dice values.
  void DrawBoardFrame();
  // Every stack, the bar box, the START box (acey-deucey) and the HOME letters; player 1's
  // pips in colour1, player 2's in colour2 (0 and 0 blank them).
  void DrawAllPips(uint8_t colour1, uint8_t colour2);
  void DrawBarCounts();
  void DrawStartCounts();

  // Rolls Die1 and Die2 with the tumbling figures and shows them with their label.
  void RollDice();
  void ShowDice();

  // The side to move's cursor, as a FROM or a TO arrow, in the colour last set.
  void DrawFromCursor();
  void EraseFromCursor();
  void DrawToCursor();
  void EraseToCursor();
  void ShowArrowHelp();

  // The stack steps the rules report.
  void PipRemoved(int16_t slot, int sizeBefore) override;
  void PipAdded(int16_t slot, int sizeAfter, uint8_t colour) override;
  void PipHit(int16_t bar) override;
  void DieUsed(int die) override;

  Door& GetDoor() { return door_; }
  GameState& Game() { return game_; }

 private:
  void DrawPip(int slot, int k, uint8_t colour);
  void ErasePip(int slot, int k);
  void DrawHomeLetters();
  void DrawBands(int column, uint8_t colour1, uint8_t colour2);
  void DrawCount(int column, int row, int count);
  void WriteAt(int column, int row, uint8_t foreground, uint8_t background, std::string_view text);

  Door& door_;
  GameState& game_;
};

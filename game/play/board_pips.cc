// The board screen's pips: the stacks, the bar and START boxes with their counts, and the
// stack steps of the rules' moves.
#include <cstdlib>
#include <string>

#include "door/door_text.h"
#include "game/play/board_layout.h"
#include "game/play/board_screen.h"

namespace bl = board_layout;

namespace {

constexpr uint8_t kWhite = 15;

}  // namespace

void BoardScreen::DrawPip(int slot, int k, uint8_t colour) {
  if (k < 1 || k > bl::kStackDepth) return;
  const bl::Place p = bl::PipPlace(slot, k);
  door_.GotoXY(static_cast<uint8_t>(p.column), static_cast<uint8_t>(p.row));
  door_.SetColor(colour, 0);
  door_.Write(
      std::string(3, static_cast<char>(bl::IsUpper(slot) ? bl::kUpperHalf : bl::kLowerHalf)));
}

void BoardScreen::ErasePip(int slot, int k) {
  if (k < 1 || k > bl::kStackDepth) return;
  const bl::Place p = bl::PipPlace(slot, k);
  door_.GotoXY(static_cast<uint8_t>(p.column), static_cast<uint8_t>(p.row));
  door_.Write("   ");
}

// A count right-aligned in two columns; a count of 0 shows as " 0".
void BoardScreen::DrawCount(int column, int row, int count) {
  std::string text = NumberText(count);
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  door_.GotoXY(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
  door_.Write(text);
}

void BoardScreen::DrawBarCounts() {
  door_.SetColor(kWhite, 0);
  // Player 1's count as it stands (a starting-position file may put anything there), player
  // 2's as its size.
  DrawCount(15, 9, game_.Board[Bar1]);
  DrawCount(15, 13, std::abs(game_.Board[Bar2]));
}

void BoardScreen::DrawStartCounts() {
  door_.SetColor(kWhite, 0);
  DrawCount(5, 9, game_.Board[Start1]);
  DrawCount(5, 13, std::abs(game_.Board[Start2]));
}

// A box's two bands of half blocks: player 1's below its count, player 2's above its own.
void BoardScreen::DrawBands(int column, uint8_t colour1, uint8_t colour2) {
  door_.GotoXY(static_cast<uint8_t>(column), 10);
  door_.SetColor(colour1, 0);
  door_.Write(std::string(6, static_cast<char>(bl::kLowerHalf)));
  door_.GotoXY(static_cast<uint8_t>(column), 12);
  door_.SetColor(colour2, 0);
  door_.Write(std::string(6, static_cast<char>(bl::kUpperHalf)));
}

void BoardScreen::DrawAllPips(uint8_t colour1, uint8_t colour2) {
  DrawBands(13, colour1, colour2);
  DrawBarCounts();
  if (game_.Variant == 1) {
    DrawBands(3, colour1, colour2);
    DrawStartCounts();
  }
  // Each stack bottom pip first, as the pips would arrive one by one; the board itself is
  // left as it is.
  for (int slot = 0; slot <= 25; ++slot) {
    const int count = game_.Board[slot];
    const uint8_t colour = count > 0 ? colour1 : colour2;
    for (int k = 1; k <= std::abs(count); ++k) DrawPip(slot, k, colour);
  }
  DrawHomeLetters();
}

void BoardScreen::PipRemoved(int16_t slot, int sizeBefore) {
  if (slot == Start1 || slot == Start2) {
    DrawStartCounts();
  } else if (slot == Bar1 || slot == Bar2) {
    DrawBarCounts();
  } else if (slot >= 0 && slot <= 25) {
    ErasePip(slot, sizeBefore);
  }
}

void BoardScreen::PipAdded(int16_t slot, int sizeAfter, uint8_t colour) {
  if (slot >= 0 && slot <= 25) DrawPip(slot, sizeAfter, colour);
}

// The hit pip's image is covered by the arriving pip; only the bar counts change.
void BoardScreen::PipHit(int16_t) { DrawBarCounts(); }

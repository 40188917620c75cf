#pragma once
// Where the board screen puts things: the column of each slot, the rows of its stack, the
// place of its cursor arrow, and the code page 437 characters the board is drawn with.
#include <cstdint>

namespace board_layout {

// Code page 437.
inline constexpr uint8_t kUpperHalf = 223;  // a pip of an upper stack
inline constexpr uint8_t kLowerHalf = 220;  // a pip of a lower stack
inline constexpr uint8_t kArrowUp = 24;
inline constexpr uint8_t kArrowDown = 25;
inline constexpr uint8_t kThinVertical = 179;

inline constexpr int kStackDepth = 7;  // pips drawn per stack; further ones are only counted

struct Place {
  int column, row;
};

// Slots 0 to 12 stack downwards from the top border, 13 to 25 upwards from the bottom one.
constexpr bool IsUpper(int slot) { return slot <= 12; }

// The first of the slot's three columns (slots 0 to 25).
constexpr int SlotColumn(int slot) {
  if (slot == 0 || slot == 25) return 26;
  if (slot <= 12) return 4 * slot + 26;
  return 74 - 4 * (slot - 13);
}

// The k-th pip (1 to 7) of the slot's stack.
constexpr Place PipPlace(int slot, int k) {
  return {SlotColumn(slot), IsUpper(slot) ? 3 + k : 19 - k};
}

// The cursor arrow of a slot 0 to 25: above the upper columns, below the lower ones.
constexpr Place ArrowPlace(int slot) {
  return IsUpper(slot) ? Place{4 * slot + 27, 2} : Place{75 - 4 * (slot - 13), 20};
}

constexpr uint8_t ArrowGlyph(int slot) { return IsUpper(slot) ? kArrowDown : kArrowUp; }

// The dice figures.
inline constexpr Place kDie1{47, 22};
inline constexpr Place kDie2{57, 22};
inline constexpr Place kRollLabel{31, 22};

}  // namespace board_layout

#pragma once
// The text screen as the PC's video memory: 80 x 25 cells, each a character byte (code page
// 437) followed by an attribute byte (blink bit 7, background bits 4-6, foreground bits 0-3),
// 160 bytes per row. Everything drawn locally lands here; the sysop's terminal mirrors it.
#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kVideoBytes = kScreenColumns * kScreenRows * 2;

struct VideoMemory {
  std::array<uint8_t, kVideoBytes> bytes{};

  // Byte offset of a cell, column 1-80 and row 1-25.
  static constexpr int Offset(int column, int row) { return (row - 1) * 160 + (column - 1) * 2; }
  uint8_t& Char(int column, int row) { return bytes[Offset(column, row)]; }
  uint8_t& Attr(int column, int row) { return bytes[Offset(column, row) + 1]; }
  uint8_t Char(int column, int row) const { return bytes[Offset(column, row)]; }
  uint8_t Attr(int column, int row) const { return bytes[Offset(column, row) + 1]; }
};

}  // namespace platform

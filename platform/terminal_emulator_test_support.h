#pragma once
// Test support: a terminal emulator (libvterm, UTF-8) fed with what a renderer of the sysop's
// screen writes, and the check that it shows video memory cell for cell, colours included.
#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string_view>

#include "codec/cp437.h"
#include "platform/video_memory.h"

namespace platform {

// A terminal emulator fed with what the mirror writes.
class Emulator {
 public:
  Emulator(int columns, int rows, bool autowrap) : vt_(vterm_new(rows, columns), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
    if (!autowrap) Feed("\x1b[?7l");
  }
  void Feed(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
  // The character byte the cell shows (a blank reads as 20h).
  int Byte(int column, int row) const {
    const uint32_t ch = Cell(column, row).chars[0];
    return ch == 0 ? 0x20 : UnicodeToCp437(ch);
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_;
};

inline int Index(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

// The ANSI colour index the terminal should show for a PC colour number.
inline int AnsiIndex(int pc) {
  static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return order[pc & 7] + (pc & 8);
}

// Every cell of the emulator shows what video memory holds, colours and blink included.
inline void ExpectSameScreen(const Emulator& term, const VideoMemory& video, int columns = 80,
                             int rows = 25) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const uint8_t ch = video.Char(column, row);
      const uint8_t attr = video.Attr(column, row);
      const VTermScreenCell cell = term.Cell(column, row);
      ASSERT_EQ(term.Byte(column, row), ch == 0 ? 0x20 : ch) << column << "," << row;
      ASSERT_EQ(Index(cell.fg), AnsiIndex(attr & 0x0F)) << column << "," << row;
      ASSERT_EQ(Index(cell.bg), AnsiIndex((attr >> 4) & 0x07)) << column << "," << row;
      ASSERT_EQ(cell.attrs.blink != 0, (attr & 0x80) != 0) << column << "," << row;
      ASSERT_EQ(cell.attrs.bold, 0u);
    }
  }
}

}  // namespace platform

#pragma once
// The sysop's screen as a terminal shows it: renders video memory into the bytes that bring a
// VT/xterm-style terminal from what it last showed to what video memory holds now. Only
// changed cells are sent, each glyph in UTF-8 (code page 437 translated, control-range glyphs
// included, so that no byte of video memory ever reaches the terminal raw), colours as SGR,
// and the cursor ends at the console's cursor. The terminal is expected to have automatic
// wrap turned off; the rendering never relies on wrapping.
//
// Attributes: foreground 0-7 as SGR 30-37, 8-15 as the bright 90-97 (not bold, whose look
// differs between terminals); background bits 4-6 as 40-47; bit 7 as blink (SGR 5), as the
// PC shows it in its default mode. The background sent is always the three-bit colour, so no
// colour information depends on whether the terminal blinks.
#include <array>
#include <cstdint>
#include <string>

#include "platform/text_console.h"
#include "platform/video_memory.h"

namespace platform {

class SysopScreen {
 public:
  SysopScreen(const VideoMemory& video, const TextConsole& console);

  // The terminal's size; cells beyond it are not drawn.
  void SetSize(int columns, int rows);
  // What the terminal shows is unknown (first use, a resize, after a shell): the next render
  // clears it and draws every cell.
  void Invalidate() { valid_ = false; }
  // Appends the bytes that bring the terminal up to date; nothing when nothing changed.
  void Render(std::string& out);

  // How the terminal is left at the program's end, from what it shows: the status line's row
  // (the last of video memory) erased, so that no caller's name or time stays behind, and the
  // cursor at the start of the first row below the last one that shows anything, where the
  // shell's prompt follows. Rows beyond the terminal's are 0.
  struct Farewell {
    int eraseRow = 0;
    int cursorRow = 0;
  };
  Farewell LeaveRows() const;

 private:
  void MoveTo(int column, int row, std::string& out);
  void SetAttr(uint8_t attr, std::string& out);

  const VideoMemory& video_;
  const TextConsole& console_;
  int columns_ = kScreenColumns;
  int rows_ = kScreenRows;
  bool valid_ = false;
  std::array<uint8_t, kVideoBytes> shown_{};
  int termAttr_ = -1;  // the terminal's current attribute; -1 unknown
  int termColumn_ = 0, termRow_ = 0;  // the terminal's cursor; 0 unknown
  int cursorColumn_ = 0, cursorRow_ = 0;  // where the last render left the cursor
};

}  // namespace platform

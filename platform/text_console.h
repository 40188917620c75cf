#pragma once
// The text console of the PC: a window on video memory, a cursor inside it, the current
// colours, and writing with BEL, BS, LF and CR handled and scrolling inside the window.
// Cursor positions are relative to the window; a position outside it is ignored.
#include <cstdint>
#include <string_view>

#include "platform/speaker.h"
#include "platform/video_memory.h"

namespace platform {

class TextConsole {
 public:
  TextConsole(VideoMemory& video, Speaker& speaker);

  // Absolute corners, 1-based and inclusive; the cursor goes to the window's top left.
  // Corners outside the screen or reversed leave the window unchanged.
  void Window(int left, int top, int right, int bottom);
  int WindowLeft() const { return left_; }
  int WindowTop() const { return top_; }
  int WindowRight() const { return right_; }
  int WindowBottom() const { return bottom_; }

  void GotoXY(int column, int row);
  int WhereX() const { return column_ - left_ + 1; }
  int WhereY() const { return row_ - top_ + 1; }
  // The cursor on the whole screen, for the terminal mirror.
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }

  // Foreground 0-15; 16 or more means blinking, the colour then being the value modulo 16
  // (only the low eight bits of the value count).
  void TextColor(int colour);
  // Only the low three bits count.
  void TextBackground(int colour);
  uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(uint8_t attr) { attr_ = attr; }

  void Write(uint8_t ch);
  void Write(std::string_view text);
  void WriteLn(std::string_view text);
  void ClrScr();
  void ClrEol();
  void DelLine();
  void InsLine();

  VideoMemory& Video() { return video_; }

 private:
  void LineFeed();
  void ScrollUp(int fromRow);
  void BlankRow(int row, int fromColumn);

  VideoMemory& video_;
  Speaker& speaker_;
  int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;
  int column_ = 1, row_ = 1;  // absolute
  uint8_t attr_ = 0x07;
};

}  // namespace platform

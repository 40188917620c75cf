#include "platform/text_console.h"

#include <cstring>

namespace platform {

TextConsole::TextConsole(VideoMemory& video, Speaker& speaker) : video_(video), speaker_(speaker) {}

void TextConsole::Window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom) {
    return;
  }
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  column_ = left_;
  row_ = top_;
}

// Compared with the window's size first, so that no position can overflow into range.
void TextConsole::GotoXY(int column, int row) {
  if (column < 1 || row < 1 || column > right_ - left_ + 1 || row > bottom_ - top_ + 1) return;
  column_ = left_ + column - 1;
  row_ = top_ + row - 1;
}

// The colour is a byte, as the PC's colour numbers are: 16 to 255 blink.
void TextConsole::TextColor(int colour) {
  const uint8_t value = static_cast<uint8_t>(colour);
  const bool blink = value >= 16;
  attr_ = static_cast<uint8_t>((attr_ & 0x70) | (value & 0x0F) | (blink ? 0x80 : 0));
}

void TextConsole::TextBackground(int colour) {
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}

void TextConsole::Write(uint8_t ch) {
  switch (ch) {
    case 7:
      speaker_.Sound(800);
      speaker_.NoSound();
      return;
    case 8:
      if (column_ > left_) --column_;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      column_ = left_;
      return;
    default:
      video_.Char(column_, row_) = ch;
      video_.Attr(column_, row_) = attr_;
      if (++column_ > right_) {
        column_ = left_;
        LineFeed();
      }
  }
}

void TextConsole::Write(std::string_view text) {
  for (char c : text) Write(static_cast<uint8_t>(c));
}

void TextConsole::WriteLn(std::string_view text) {
  Write(text);
  Write(13);
  Write(10);
}

void TextConsole::LineFeed() {
  if (row_ < bottom_) {
    ++row_;
  } else {
    ScrollUp(top_);
  }
}

void TextConsole::BlankRow(int row, int fromColumn) {
  for (int c = fromColumn; c <= right_; ++c) {
    video_.Char(c, row) = ' ';
    video_.Attr(c, row) = attr_;
  }
}

// Moves the window's rows below fromRow up by one and blanks the bottom row. A row's cells
// inside the window are contiguous in video memory, so each row moves in one copy.
void TextConsole::ScrollUp(int fromRow) {
  const size_t width = static_cast<size_t>(right_ - left_ + 1) * 2;
  for (int r = fromRow; r < bottom_; ++r) {
    std::memmove(&video_.Char(left_, r), &video_.Char(left_, r + 1), width);
  }
  BlankRow(bottom_, left_);
}

void TextConsole::ClrScr() {
  for (int r = top_; r <= bottom_; ++r) BlankRow(r, left_);
  column_ = left_;
  row_ = top_;
}

void TextConsole::ClrEol() { BlankRow(row_, column_); }

void TextConsole::DelLine() { ScrollUp(row_); }

void TextConsole::InsLine() {
  const size_t width = static_cast<size_t>(right_ - left_ + 1) * 2;
  for (int r = bottom_; r > row_; --r) {
    std::memmove(&video_.Char(left_, r), &video_.Char(left_, r - 1), width);
  }
  BlankRow(row_, left_);
}

}  // namespace platform

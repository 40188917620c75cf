/*
 * Turns differences between video memory and a remembered copy of the terminal's screen into
 * escape sequences and UTF-8 text. Render compares cell by cell, and MoveTo and SetAttr send only
 * what the tracked cursor and colour lack. That tracking holds only if every byte sent reaches the
 * terminal in order and nothing else writes there; otherwise the screen must be invalidated first.
 * LeaveRows reads the same copy to choose the closing rows.
 */
#include "platform/sysop_screen.h"

#include <algorithm>
#include <cstring>

#include "codec/cp437.h"

namespace platform {
namespace {

// PC colour numbers (blue 1, red 4) against the ANSI order (red 1, blue 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// For attribute 0x1E, bit 3 picks base 90 and colour 6 maps to 3, giving 93; its background 1 maps
// to 4, giving 44.
int ForegroundSgr(uint8_t attr) {
  return ((attr & 0x08) != 0 ? 90 : 30) + kAnsiColour[attr & 0x07];
}
int BackgroundSgr(uint8_t attr) { return 40 + kAnsiColour[(attr >> 4) & 0x07]; }

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

SysopScreen::SysopScreen(const VideoMemory& video, const TextConsole& console)
    : video_(video), console_(console) {}

// Clamping keeps cell offsets inside video memory. The copy is dropped because cells outside the
// old size may never have been drawn.
void SysopScreen::SetSize(int columns, int rows) {
  columns_ = std::clamp(columns, 1, kScreenColumns);
  rows_ = std::clamp(rows, 1, kScreenRows);
  valid_ = false;
}

// Going from column 5 to 8 in one row sends ESC[3C, and a step of one leaves the number out. An
// unknown column, 0, forces the absolute form.
void SysopScreen::MoveTo(int column, int row, std::string& out) {
  if (row == termRow_ && column == termColumn_) return;
  if (row == termRow_ && termColumn_ > 0 && column > termColumn_) {
    out += "\x1b[";
    if (column - termColumn_ > 1) AppendNumber(out, column - termColumn_);
    out += 'C';
  } else {
    out += "\x1b[";
    AppendNumber(out, row);
    if (column > 1) {
      out += ';';
      AppendNumber(out, column);
    }
    out += 'H';
  }
  termColumn_ = column;
  termRow_ = row;
}

// From 0x07 to 0x1F this sends ESC[97;44m. Unequal attributes differ in at least one of the three
// parts, so the list is never empty, which a terminal would take as a full reset.
void SysopScreen::SetAttr(uint8_t attr, std::string& out) {
  if (termAttr_ == attr) return;
  out += "\x1b[";
  if (termAttr_ < 0) {
    out += "0;";
    AppendNumber(out, ForegroundSgr(attr));
    out += ';';
    AppendNumber(out, BackgroundSgr(attr));
    if ((attr & 0x80) != 0) out += ";5";
  } else {
    const uint8_t old = static_cast<uint8_t>(termAttr_);
    bool first = true;
    auto part = [&](int n) {
      if (!first) out += ';';
      AppendNumber(out, n);
      first = false;
    };
    if ((old & 0x0F) != (attr & 0x0F)) part(ForegroundSgr(attr));
    if ((old & 0x70) != (attr & 0x70)) part(BackgroundSgr(attr));
    if ((old & 0x80) != (attr & 0x80)) part((attr & 0x80) != 0 ? 5 : 25);
  }
  out += 'm';
  termAttr_ = attr;
}

void SysopScreen::Render(std::string& out) {
  // The caller's buffer may already hold bytes, so its starting size shows whether this call added
  // any.
  const size_t start = out.size();
  const bool full = !valid_;
  const bool same = valid_ && std::memcmp(shown_.data(), video_.bytes.data(), kVideoBytes) == 0;
  if (full) {
    // Colours are reset before the clear because many terminals erase with the current background.
    out += "\x1b[0m\x1b[H\x1b[2J";
    termAttr_ = -1;
    termColumn_ = termRow_ = 1;
  }
  for (int row = 1; row <= (same ? 0 : rows_); ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const int offset = VideoMemory::Offset(column, row);
      const uint8_t ch = video_.bytes[offset];
      const uint8_t attr = video_.bytes[offset + 1];
      if (!full && shown_[offset] == ch && shown_[offset + 1] == attr) continue;
      MoveTo(column, row, out);
      SetAttr(attr, out);
      AppendUtf8(out, Cp437ToUnicode(ch));
      shown_[offset] = ch;
      shown_[offset + 1] = attr;
      // After the last column the terminal's cursor stays put or waits to wrap: unknown.
      termColumn_ = column == columns_ ? 0 : column + 1;
    }
  }
  valid_ = true;
  const int column = std::clamp(console_.CursorColumn(), 1, columns_);
  const int row = std::clamp(console_.CursorRow(), 1, rows_);
  // Drawing leaves the cursor after the last changed cell, so the early return needs both no
  // output and an unmoved cursor.
  if (out.size() == start && column == cursorColumn_ && row == cursorRow_) return;
  MoveTo(column, row, out);
  cursorColumn_ = column;
  cursorRow_ = row;
}

}  // namespace platform

namespace platform {

// With the lowest visible text on row 10 the cursor goes to row 11; with nothing visible, to row
// 1. On a terminal filled to its end it stays on the last row.
SysopScreen::Farewell SysopScreen::LeaveRows() const {
  const auto blank = [this](int row) {
    for (int column = 1; column <= std::min(columns_, kScreenColumns); ++column) {
      const int offset = VideoMemory::Offset(column, row);
      const uint8_t ch = shown_[offset];
      const bool background = (shown_[offset + 1] & 0x70) != 0;
      // A blank glyph on a coloured background still shows, so such a row counts as used.
      if ((ch != ' ' && ch != 0 && ch != 0xFF) || background) return false;
    }
    return true;
  };
  Farewell farewell;
  const int statusRow = kScreenRows;
  if (!valid_) return farewell;
  if (statusRow <= rows_) farewell.eraseRow = statusRow;
  int last = 0;
  for (int row = std::min(statusRow - 1, rows_); row >= 1 && last == 0; --row) {
    if (!blank(row)) last = row;
  }
  farewell.cursorRow = std::min(last + 1, rows_);
  return farewell;
}

}  // namespace platform

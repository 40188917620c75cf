#pragma once
// Two terminal screens compared as a person sees them, cell by cell: the caller's screen and
// the sysop's (the door's own screen, or a monitor's), which shows texts for the sysop alone.
#include <string>

#include "tests/e2e_harness.h"

namespace e2e {

// How a cell looks: its glyph, its background (blinking and bright backgrounds alike, as the
// door sends a bright background as blink) and, unless it is blank, its foreground; bold is
// only the way a terminal is told of a bright foreground.
inline bool SameLook(const e2e::TerminalScreen& a, const e2e::TerminalScreen& b, int column,
                     int row) {
  const char32_t glyph = a.Glyph(column, row);
  if (glyph != b.Glyph(column, row)) return false;
  const e2e::Colours ca = a.ColoursAt(column, row), cb = b.ColoursAt(column, row);
  const bool brightA = ca.blink || ca.background >= 8, brightB = cb.blink || cb.background >= 8;
  if ((ca.background & 7) != (cb.background & 7) || brightA != brightB) return false;
  return glyph == U' ' || ca.foreground == cb.foreground;
}

// A cell of the sysop's screen that shows a text for the sysop alone: the F5 hint.
inline bool SysopOnly(const e2e::TerminalScreen& sysop, int column, int row) {
  static const std::string kHint = " SysOp .. Press [F5] to Join Game..... ";
  const size_t at = sysop.RowText(row).find(kHint);
  return at != std::string::npos && column > static_cast<int>(at) &&
         column <= static_cast<int>(at + kHint.size());
}

// The cells of rows 1 to `rows` where two screens look different, as text with both screens;
// empty when none. With `sysop`, b is the sysop's screen and its texts for the sysop alone
// are left out.
inline std::string Differences(const e2e::TerminalScreen& a, const e2e::TerminalScreen& b, int rows,
                               bool sysop = false) {
  std::string text;
  int shown = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (SameLook(a, b, column, row) || (sysop && SysopOnly(b, column, row))) continue;
      if (++shown <= 5) text += " (" + std::to_string(column) + "," + std::to_string(row) + ")";
    }
  }
  if (shown > 5) text += " and " + std::to_string(shown - 5) + " more";
  if (shown > 0) text += "\n" + a.Text() + "\n" + b.Text();
  return text;
}

}  // namespace e2e

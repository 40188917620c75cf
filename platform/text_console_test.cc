/*
 * Checks the text console by running it on a fake platform and reading the screen cells back. The
 * fixture fills the screen with a known pattern; a test then sets a window, colours and a cursor,
 * performs an operation, and compares rows, attributes and the cursor with what should have
 * changed and what should not. The parameterized suites build on the same fixture, so each of
 * their cases starts from a fresh screen and console.
 */
#include "platform/text_console.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/fake_platform.h"

namespace platform {
namespace {

// The console over a screen filled with dots in an attribute no operation uses, so that
// every cell an operation touches shows.
class TextConsoleTest : public ::testing::Test {
 protected:
  TextConsoleTest() {
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        fake.video.Char(c, r) = '.';
        fake.video.Attr(c, r) = 0x5A;
      }
    }
  }
  // Columns and rows here are absolute, 1-based and inclusive, whatever window the console has.
  std::string Row(int row, int first = 1, int last = kScreenColumns) const {
    return fake.RowText(row, first, last);
  }
  uint8_t AttrAt(int column, int row) const { return fake.video.Attr(column, row); }
  // Each row starts with its own letter, so that moved rows can be told apart.
  void LetterRows() {
    for (int r = 1; r <= kScreenRows; ++r)
      fake.video.Char(1, r) = static_cast<uint8_t>('A' + r - 1);
  }
  // One character for each screen row from the top, so the untouched result of LetterRows is "A"
  // to "Y" and a blanked row shows as a space.
  std::string FirstColumn() const {
    std::string s;
    for (int r = 1; r <= kScreenRows; ++r) s.push_back(static_cast<char>(fake.video.Char(1, r)));
    return s;
  }

  // Must stay declared before console, which is bound to a member of it during construction.
  FakePlatform fake;
  TextConsole& console = fake.console;
};

TEST_F(TextConsoleTest, WritesAtTheCursorInTheCurrentColours) {
  console.GotoXY(4, 2);
  console.TextColor(14);
  console.TextBackground(1);
  console.Write("ab");
  EXPECT_EQ(Row(2, 3, 6), ".ab.");
  // Background 1 gives 0x10 and foreground 14 gives 0x0E, together 0x1E.
  EXPECT_EQ(AttrAt(4, 2), 0x1E);
  EXPECT_EQ(AttrAt(5, 2), 0x1E);
  EXPECT_EQ(console.WhereX(), 6);
  EXPECT_EQ(console.WhereY(), 2);
}

struct ColourCase {
  int foreground, background;
  uint8_t attr;
};

class TextColourTest : public TextConsoleTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TextColourTest, BuildsTheAttribute) {
  console.TextColor(GetParam().foreground);
  console.TextBackground(GetParam().background);
  EXPECT_EQ(console.TextAttr(), GetParam().attr)
      << GetParam().foreground << " on " << GetParam().background;
}

// Foreground 28 is 16 + 12, so it gives the blink bit 0x80 and colour 0x0C; with background 1 that
// makes 0x9C. 256 + 4 is cut to the byte 4 and does not blink. Background 8 has no low three bits
// and counts as 0, while 15 counts as 7.
INSTANTIATE_TEST_SUITE_P(Values, TextColourTest,
                         ::testing::Values(ColourCase{7, 0, 0x07}, ColourCase{15, 7, 0x7F},
                                           ColourCase{0, 7, 0x70}, ColourCase{16, 0, 0x80},
                                           ColourCase{28, 1, 0x9C}, ColourCase{31, 0, 0x8F},
                                           ColourCase{255, 0, 0x8F}, ColourCase{256 + 4, 0, 0x04},
                                           ColourCase{12, 8, 0x0C}, ColourCase{12, 15, 0x7C}));

TEST_F(TextConsoleTest, ColourCallsChangeOnlyTheirOwnBits) {
  // The attribute goes from 0x84 to 0xB4 with background 3; foreground 2 then replaces both the
  // colour and the blink bit, leaving 0x32.
  console.TextColor(20);  // blinking red
  console.TextBackground(3);
  console.TextColor(2);
  EXPECT_EQ(console.TextAttr(), 0x32) << "a new foreground ends the blink, keeps the background";
  // Foreground 17 makes 0xB1, and background 6 replaces only the middle three bits, giving 0xE1.
  console.TextColor(17);
  console.TextBackground(6);
  EXPECT_EQ(console.TextAttr(), 0xE1) << "a new background keeps the blink";
}

TEST_F(TextConsoleTest, WritingTheLastColumnWrapsToTheNextLine) {
  console.GotoXY(79, 3);
  // "x" and "y" fill columns 79 and 80; the wrap follows "y" at once, so "z" lands in column 1 of
  // row 4.
  console.Write("xyz");
  EXPECT_EQ(Row(3, 78, 80), ".xy");
  EXPECT_EQ(Row(4, 1, 2), "z.");
  EXPECT_EQ(console.WhereX(), 2);
  EXPECT_EQ(console.WhereY(), 4);
}

TEST_F(TextConsoleTest, WritingTheBottomRightCellScrollsTheWindow) {
  LetterRows();
  console.Window(1, 1, 80, 24);
  console.TextBackground(4);
  console.GotoXY(80, 24);
  // The character is stored before the scroll, so it is found one row higher, on row 23,
  // afterwards.
  console.Write('!');
  EXPECT_EQ(FirstColumn(), "BCDEFGHIJKLMNOPQRSTUVWX Y") << "row 25 lies outside the window";
  EXPECT_EQ(Row(23, 80, 80), "!");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(AttrAt(1, 24), 0x47) << "the new row takes the current colours";
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 24);
}

TEST_F(TextConsoleTest, WritingTheLastCellOfTheScreenScrollsTheWholeScreen) {
  LetterRows();
  console.GotoXY(80, 25);
  console.Write('!');
  EXPECT_EQ(FirstColumn(), "BCDEFGHIJKLMNOPQRSTUVWXY ");
  EXPECT_EQ(Row(24, 80, 80), "!");
}

TEST_F(TextConsoleTest, ANarrowWindowWrapsAndScrollsInsideItself) {
  console.Window(11, 6, 15, 7);
  // The window holds 5 columns by 2 rows. "j", the tenth character, fills its last cell and causes
  // the only scroll, before "k" is written.
  console.Write("abcdefghijkl");
  // "abcde" scrolled off the top, "fghij" moved up, "kl" on the bottom row.
  EXPECT_EQ(Row(6), std::string(10, '.') + "fghij" + std::string(65, '.'));
  EXPECT_EQ(Row(7), std::string(10, '.') + "kl   " + std::string(65, '.'));
  EXPECT_EQ(Row(5), std::string(80, '.'));
  EXPECT_EQ(Row(8), std::string(80, '.'));
  EXPECT_EQ(console.WhereX(), 3);
  EXPECT_EQ(console.WhereY(), 2);
  // The window starts at column 11 and row 6, so position 3,2 inside it is 11 + 3 - 1 = 13 and 6 +
  // 2 - 1 = 7 on the screen.
  EXPECT_EQ(console.CursorColumn(), 13);
  EXPECT_EQ(console.CursorRow(), 7);
}

struct GotoCase {
  int column, row;
  bool moves;
};

class TextGotoTest : public TextConsoleTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(TextGotoTest, MovesInsideTheWindowAndIgnoresTheRest) {
  console.Window(11, 6, 30, 15);  // 20 columns, 10 rows
  // A known starting point: a refused move must leave the cursor at 5,5, which no accepted case
  // uses as its target.
  console.GotoXY(5, 5);
  console.GotoXY(GetParam().column, GetParam().row);
  const GotoCase& c = GetParam();
  EXPECT_EQ(console.WhereX(), c.moves ? c.column : 5) << c.column << "," << c.row;
  EXPECT_EQ(console.WhereY(), c.moves ? c.row : 5) << c.column << "," << c.row;
  EXPECT_EQ(console.CursorColumn(), 10 + console.WhereX());
  EXPECT_EQ(console.CursorRow(), 5 + console.WhereY());
}

// 20,10 is the last cell of the window; 21 and 11 are one step beyond it. INT_MAX would overflow
// if the window's offset were added before the range check.
INSTANTIATE_TEST_SUITE_P(Positions, TextGotoTest,
                         ::testing::Values(GotoCase{1, 1, true}, GotoCase{20, 10, true},
                                           GotoCase{7, 3, true}, GotoCase{0, 3, false},
                                           GotoCase{3, 0, false}, GotoCase{21, 3, false},
                                           GotoCase{3, 11, false}, GotoCase{-1, -1, false},
                                           GotoCase{INT_MAX, 1, false}, GotoCase{1, INT_MAX, false},
                                           GotoCase{INT_MIN, 1, false}));

struct WindowCase {
  int left, top, right, bottom;
  bool accepted;
};

class TextWindowTest : public TextConsoleTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(TextWindowTest, AcceptsOnlyCornersOnTheScreenInOrder) {
  // The starting window differs from the default full screen, so a refused call that reset the
  // window would show.
  console.Window(2, 2, 70, 20);
  console.GotoXY(5, 5);
  const WindowCase& c = GetParam();
  console.Window(c.left, c.top, c.right, c.bottom);
  if (c.accepted) {
    EXPECT_EQ(console.WindowLeft(), c.left);
    EXPECT_EQ(console.WindowTop(), c.top);
    EXPECT_EQ(console.WindowRight(), c.right);
    EXPECT_EQ(console.WindowBottom(), c.bottom);
    EXPECT_EQ(console.WhereX(), 1);
    EXPECT_EQ(console.WhereY(), 1);
  } else {
    EXPECT_EQ(console.WindowLeft(), 2);
    EXPECT_EQ(console.WindowBottom(), 20);
    EXPECT_EQ(console.WhereX(), 5) << "a refused window leaves the cursor";
    EXPECT_EQ(console.WhereY(), 5);
  }
}

// 40,12 to 40,12 is a window of a single cell and is accepted. The refused cases each break one
// rule: a corner one step off the screen, or a left or top beyond its opposite side.
INSTANTIATE_TEST_SUITE_P(
    Corners, TextWindowTest,
    ::testing::Values(WindowCase{1, 1, 80, 25, true}, WindowCase{1, 1, 80, 24, true},
                      WindowCase{40, 12, 40, 12, true}, WindowCase{0, 1, 80, 25, false},
                      WindowCase{1, 0, 80, 25, false}, WindowCase{1, 1, 81, 25, false},
                      WindowCase{1, 1, 80, 26, false}, WindowCase{41, 1, 40, 25, false},
                      WindowCase{1, 13, 80, 12, false}));

TEST_F(TextConsoleTest, ControlCharactersMoveTheCursorWithoutDrawing) {
  console.Window(11, 6, 30, 15);
  // Row 10 is the window's bottom row, where a stray line feed would scroll and disturb the dots
  // checked at the end.
  console.GotoXY(5, 10);
  console.Write(7);
  EXPECT_EQ(fake.speaker.tones.size(), 2u);
  EXPECT_EQ(fake.speaker.tones.back(), 0) << "the bell's tone ends";
  console.Write(8);
  EXPECT_EQ(console.WhereX(), 4);
  console.Write(13);
  EXPECT_EQ(console.WhereX(), 1);
  console.Write(8);
  EXPECT_EQ(console.WhereX(), 1) << "a backspace stops at the window's edge";
  console.GotoXY(6, 3);
  console.Write(10);
  EXPECT_EQ(console.WhereX(), 6) << "a line feed keeps the column";
  EXPECT_EQ(console.WhereY(), 4);
  for (int r = 1; r <= kScreenRows; ++r) EXPECT_EQ(Row(r), std::string(80, '.')) << "row " << r;
}

TEST_F(TextConsoleTest, LineFeedOnTheBottomRowScrollsOnlyTheWindow) {
  LetterRows();
  console.Window(1, 3, 80, 6);
  // Row 4 of the window is screen row 6. The line feed drops "C", moves "D" to "F" up and blanks
  // row 6, while "A", "B" and the rows from "G" on stay.
  console.GotoXY(9, 4);
  console.Write(10);
  EXPECT_EQ(FirstColumn(), "ABDEF GHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(console.WhereX(), 9);
  EXPECT_EQ(console.WhereY(), 4);
}

TEST_F(TextConsoleTest, WriteLnEndsTheLine) {
  console.GotoXY(10, 2);
  console.WriteLn("hi");
  EXPECT_EQ(Row(2, 10, 12), "hi.");
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 3);
}

TEST_F(TextConsoleTest, ClrScrClearsTheWindowInTheCurrentColoursAndHomes) {
  console.Window(11, 6, 30, 15);
  console.TextColor(14);
  console.TextBackground(2);
  console.GotoXY(7, 7);
  console.ClrScr();
  for (int r = 1; r <= kScreenRows; ++r) {
    const bool inside = r >= 6 && r <= 15;
    // Columns 11 to 30 are the window: 10 dots before it, 20 blanks inside and 50 dots after it.
    EXPECT_EQ(Row(r), inside ? std::string(10, '.') + std::string(20, ' ') + std::string(50, '.')
                             : std::string(80, '.'))
        << "row " << r;
  }
  EXPECT_EQ(AttrAt(11, 6), 0x2E);
  EXPECT_EQ(AttrAt(30, 15), 0x2E);
  // The first cell to the right of the window keeps the fixture's attribute.
  EXPECT_EQ(AttrAt(31, 15), 0x5A);
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 1);
}

TEST_F(TextConsoleTest, ClrEolClearsToTheWindowsRightEdgeAndKeepsTheCursor) {
  console.Window(11, 6, 30, 15);
  console.TextBackground(1);
  // Window position 15,2 is column 25 of screen row 7, so columns 25 to 30, six cells, are cleared
  // and the 24 before them stay.
  console.GotoXY(15, 2);
  console.ClrEol();
  EXPECT_EQ(Row(7), std::string(24, '.') + std::string(6, ' ') + std::string(50, '.'));
  EXPECT_EQ(AttrAt(25, 7), 0x17);
  EXPECT_EQ(console.WhereX(), 15);
  EXPECT_EQ(console.WhereY(), 2);
}

TEST_F(TextConsoleTest, DelLineAndInsLineMoveTheRowsBelowTheCursorInsideTheWindow) {
  LetterRows();
  console.Window(1, 3, 80, 8);  // rows C to H
  console.GotoXY(4, 2);         // row D
  // "D" is lost, "E" to "H" move up and row 8 becomes blank; "I" lies below the window and stays.
  console.DelLine();
  EXPECT_EQ(FirstColumn(), "ABCEFGH IJKLMNOPQRSTUVWXY");
  EXPECT_EQ(console.WhereX(), 4);
  EXPECT_EQ(console.WhereY(), 2);
  // The rows from the cursor down move back and the blank bottom row falls out, so only the
  // deleted "D" is still missing.
  console.InsLine();
  EXPECT_EQ(FirstColumn(), "ABC EFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(Row(4), std::string(80, ' '));
  EXPECT_EQ(console.WhereY(), 2);
}

TEST_F(TextConsoleTest, DelLineOnTheBottomRowBlanksIt) {
  LetterRows();
  console.Window(1, 1, 80, 24);
  console.TextBackground(3);
  // No row of the window lies below the cursor, so nothing moves and only the blanking remains.
  console.GotoXY(1, 24);
  console.DelLine();
  EXPECT_EQ(FirstColumn(), "ABCDEFGHIJKLMNOPQRSTUVW Y");
  EXPECT_EQ(AttrAt(80, 24), 0x37);
}

}  // namespace
}  // namespace platform

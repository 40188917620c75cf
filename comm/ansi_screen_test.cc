/*
 * Feeds byte strings to AnsiScreen over a fake platform and checks the resulting characters,
 * attributes, cursor and window. The fixture prepares a dotted screen and the window; a test then
 * places the cursor with At, sends bytes with Feed and reads the video memory through Row and
 * AttrAt. Tables of cases drive the parameterised tests for cursor moves, partial erasing,
 * colours, literal text and tabs. Expectations on dots matter as much as those on text, since a
 * surviving dot proves that nothing touched the cell.
 */
#include "comm/ansi_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake_platform.h"

namespace {

// The interpreter over the fake console, with the window the door keeps (rows 1-24) and the
// screen filled with dots so that every cleared or written cell shows.
class AnsiScreenTest : public ::testing::Test {
 protected:
  AnsiScreenTest() {
    for (int r = 1; r <= platform::kScreenRows; ++r) {
      for (int c = 1; c <= platform::kScreenColumns; ++c) {
        // Written straight to video memory, so row 25 gets its dots too, although it lies outside
        // the window set afterwards.
        fake.video.Char(c, r) = '.';
        fake.video.Attr(c, r) = 0x5A;
      }
    }
    console.Window(1, 1, 80, 24);
  }

  void Feed(std::string_view bytes) {
    for (char c : bytes) screen.PutChar(static_cast<uint8_t>(c));
  }
  void At(int column, int row) { console.GotoXY(column, row); }
  std::string Row(int row, int first = 1, int last = 80) const {
    return fake.RowText(row, first, last);
  }
  uint8_t AttrAt(int column, int row) const { return fake.video.Attr(column, row); }
  int X() const { return console.WhereX(); }
  int Y() const { return console.WhereY(); }
  // The attribute the interpreter gives to the next character.
  uint8_t NextAttr() {
    // Probes by really printing a "#", which also makes the interpreter merge pending bold, blink
    // and reverse into its colours. The cursor is put back, but the "#" stays on the screen. The
    // cell is looked up one column left of the cursor, so the probe must not be printed in column
    // 80, where the cursor does not advance.
    const int x = X(), y = Y();
    Feed("#");
    const uint8_t attr = AttrAt(console.CursorColumn() - 1, console.CursorRow());
    At(x, y);
    return attr;
  }

  platform::FakePlatform fake;
  platform::TextConsole& console = fake.console;
  // Declared after fake because it keeps references to the console, speaker and clock inside it;
  // members are built in this order and destroyed in reverse.
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
};

TEST_F(AnsiScreenTest, PlainTextGoesToTheCursorInLightGreyOnBlack) {
  At(3, 2);
  Feed("Hi!");
  EXPECT_EQ(Row(2, 1, 6), "..Hi!.");
  EXPECT_EQ(AttrAt(3, 2), 0x07);
  EXPECT_EQ(AttrAt(5, 2), 0x07);
  EXPECT_EQ(X(), 6);
  EXPECT_EQ(screen.Pending(), "");
}

// --- Cursor commands -------------------------------------------------------------------------

struct MoveCase {
  const char* bytes;
  int fromX, fromY;
  int toX, toY;
};

class AnsiCursorTest : public AnsiScreenTest, public ::testing::WithParamInterface<MoveCase> {};

// Failure messages print the bytes from the second one on, which leaves out the unprintable ESC.
TEST_P(AnsiCursorTest, MovesTheCursorWithoutDrawing) {
  const MoveCase& c = GetParam();
  At(c.fromX, c.fromY);
  const std::string before = Row(c.fromY);
  Feed(c.bytes);
  EXPECT_EQ(X(), c.toX) << c.bytes + 1;
  EXPECT_EQ(Y(), c.toY) << c.bytes + 1;
  EXPECT_EQ(Row(c.fromY), before) << "a cursor command drew something";
  EXPECT_EQ(screen.Pending(), "");
}

// Some cases turn on exact limits. From row 10, 14 down gives 24, the window's last row; 20 down
// gives 30, is cut to 25, and the cursor stays on row 10. Going 99 right from column 10 gives 109,
// cut to 80. In 3;4;5 the third parameter is never taken.
INSTANTIATE_TEST_SUITE_P(
    Commands, AnsiCursorTest,
    ::testing::Values(
        // Cursor position: row first; missing or zero values count as 1.
        MoveCase{"\x1b[10;5H", 40, 12, 5, 10}, MoveCase{"\x1b[10;5f", 40, 12, 5, 10},
        MoveCase{"\x1b[H", 40, 12, 1, 1}, MoveCase{"\x1b[;H", 40, 12, 1, 1},
        MoveCase{"\x1b[0;0H", 40, 12, 1, 1}, MoveCase{"\x1b[7H", 40, 12, 1, 7},
        MoveCase{"\x1b[;7H", 40, 12, 7, 1}, MoveCase{"\x1b[24;80H", 1, 1, 80, 24},
        MoveCase{"\x1b[3;4;5H", 40, 12, 4, 3},
        // Past column 80 or row 25 the command is dropped; row 25 lies outside the window.
        MoveCase{"\x1b[5;81H", 40, 12, 40, 12}, MoveCase{"\x1b[26;1H", 40, 12, 40, 12},
        MoveCase{"\x1b[25;1H", 40, 12, 40, 12},
        // Relative moves stop at the screen's edges; the console ignores row 25.
        MoveCase{"\x1b[A", 10, 10, 10, 9}, MoveCase{"\x1b[3A", 10, 2, 10, 1},
        MoveCase{"\x1b[12A", 10, 12, 10, 1}, MoveCase{"\x1b[0A", 10, 10, 10, 10},
        MoveCase{"\x1b[B", 10, 10, 10, 11}, MoveCase{"\x1b[14B", 10, 10, 10, 24},
        MoveCase{"\x1b[20B", 10, 10, 10, 10}, MoveCase{"\x1b[C", 10, 10, 11, 10},
        MoveCase{"\x1b[70C", 10, 10, 80, 10}, MoveCase{"\x1b[99C", 10, 10, 80, 10},
        MoveCase{"\x1b[D", 10, 10, 9, 10}, MoveCase{"\x1b[9D", 10, 10, 1, 10},
        MoveCase{"\x1b[50D", 10, 10, 1, 10},
        // Vertical tab homes the cursor.
        MoveCase{"\x0b", 10, 10, 1, 1}));

// Three restores: one with nothing saved, which must not move the cursor, one that uses the saved
// place, and one that finds it used up.
TEST_F(AnsiScreenTest, RestoreReturnsOnceToTheSavedPlace) {
  At(20, 5);
  Feed("\x1b[u");
  EXPECT_EQ(X(), 20);
  EXPECT_EQ(Y(), 5);

  Feed("\x1b[s");
  At(2, 9);
  Feed("\x1b[u");
  EXPECT_EQ(X(), 20);
  EXPECT_EQ(Y(), 5);

  At(2, 9);
  Feed("\x1b[u");
  EXPECT_EQ(X(), 2);
  EXPECT_EQ(Y(), 9);
}

// --- Erasing ---------------------------------------------------------------------------------

TEST_F(AnsiScreenTest, EraseDisplayTwoClearsTheWindowInBlackAndHomes) {
  // No character is printed between the colour command and the erase, so blue must not show in the
  // cleared cells. The mask 0x70 picks out the background bits.
  Feed("\x1b[44;33m");
  At(30, 12);
  Feed("\x1b[2J");
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(Row(r), std::string(80, ' ')) << "row " << r;
  EXPECT_EQ(Row(25), std::string(80, '.')) << "the status row is outside the window";
  EXPECT_EQ(AttrAt(1, 1) & 0x70, 0x00);
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(Y(), 1);
  EXPECT_EQ(console.WindowBottom(), 24);
}

// The first and last sequences hold no digit, so NextParam returns -1 for both; 3 is a number the
// command does not know. Comparing the raw bytes covers attributes as well as characters.
TEST_F(AnsiScreenTest, EraseDisplayWithoutParameterOrUnknownOneDoesNothing) {
  At(30, 12);
  const std::vector<uint8_t> before(fake.video.bytes.begin(), fake.video.bytes.end());
  Feed("\x1b[J\x1b[3J\x1b[;J");
  EXPECT_EQ(std::vector<uint8_t>(fake.video.bytes.begin(), fake.video.bytes.end()), before);
  EXPECT_EQ(X(), 30);
  EXPECT_EQ(Y(), 12);
}

struct PartialEraseCase {
  const char* bytes;
  int firstCleared, lastCleared;
};

class AnsiPartialEraseTest : public AnsiScreenTest,
                             public ::testing::WithParamInterface<PartialEraseCase> {};

// Printing the X hands brown on blue to the console, which makes the later 0x06 meaningful: the
// erase keeps the foreground and replaces the background. The X also moves the cursor to column
// 30, and since both cases clear row 12, it must be gone afterwards.
TEST_P(AnsiPartialEraseTest, ClearsWholeRowsAndWidensTheWindow) {
  const PartialEraseCase& c = GetParam();
  Feed("\x1b[33;44m");
  At(29, 12);
  Feed("X");
  Feed(c.bytes);
  for (int r = 1; r <= 25; ++r) {
    const bool cleared = r >= c.firstCleared && r <= c.lastCleared;
    EXPECT_EQ(Row(r), std::string(80, cleared ? ' ' : '.')) << "row " << r;
  }
  EXPECT_EQ(AttrAt(1, c.firstCleared), 0x06) << "brown on black";
  EXPECT_EQ(X(), 30);
  EXPECT_EQ(Y(), 12);
  EXPECT_EQ(console.WindowTop(), 1);
  EXPECT_EQ(console.WindowBottom(), 25);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnsiPartialEraseTest,
                         ::testing::Values(PartialEraseCase{"\x1b[0J", 12, 25},
                                           PartialEraseCase{"\x1b[1J", 1, 12}));

// The X lands in column 69 and the cursor in 70, so 68 dots, the X and 11 blanks make up the 80
// columns. The cleared cells keep green, 2, as foreground on black.
TEST_F(AnsiScreenTest, EraseLineClearsFromTheCursorInBlack) {
  Feed("\x1b[32;41m");
  At(69, 3);
  Feed("X\x1b[K");
  EXPECT_EQ(Row(3), std::string(68, '.') + "X" + std::string(11, ' '));
  EXPECT_EQ(AttrAt(70, 3), 0x02);
  EXPECT_EQ(AttrAt(80, 3), 0x02);
  EXPECT_EQ(Row(4), std::string(80, '.'));
  EXPECT_EQ(X(), 70);
}

// Unlike the erase commands, a form feed passes through EmitChar, which first sets the stored
// colours, here 7 on 7, and then forces the background to black: 0x07.
TEST_F(AnsiScreenTest, FormFeedClearsTheWindowInBlack) {
  Feed("\x1b[47m");
  At(5, 5);
  Feed("\x0c");
  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(Row(25), std::string(80, '.'));
  EXPECT_EQ(AttrAt(40, 24), 0x07);
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(Y(), 1);
}

// --- Colours ---------------------------------------------------------------------------------

struct RenditionCase {
  const char* bytes;
  // The low four bits are the foreground with bold as 8, the next three the background, and the
  // top bit is blink.
  uint8_t attr;  // of the next character
};

class AnsiRenditionTest : public AnsiScreenTest,
                          public ::testing::WithParamInterface<RenditionCase> {};

TEST_P(AnsiRenditionTest, ColoursTheNextCharacter) {
  Feed(GetParam().bytes);
  EXPECT_EQ(NextAttr(), GetParam().attr) << GetParam().bytes + 1;
}

// Worked example: in 33;1;44 ANSI 3 becomes PC colour 6, bold makes it 14, and ANSI 4 becomes
// background 1, which gives 0x1E. After a reversed "#" the stored colours are 0 on 7; 41 then sets
// the background to 4, and the new swap gives 4 on 0, or 0x04.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiRenditionTest,
    ::testing::Values(RenditionCase{"", 0x07}, RenditionCase{"\x1b[0;1;31m", 0x0C},
                      RenditionCase{"\x1b[1m\x1b[32m", 0x0A}, RenditionCase{"\x1b[33;1;44m", 0x1E},
                      RenditionCase{"\x1b[37;1;40m", 0x0F}, RenditionCase{"\x1b[31;1;40;5m", 0x8C},
                      RenditionCase{"\x1b[5m", 0x87}, RenditionCase{"\x1b[7m", 0x70},
                      RenditionCase{"\x1b[34;46m", 0x31}, RenditionCase{"\x1b[35m", 0x05},
                      RenditionCase{"\x1b[36m", 0x03}, RenditionCase{"\x1b[30;47m", 0x70},
                      RenditionCase{"\x1b[42m", 0x27}, RenditionCase{"\x1b[43;45m", 0x57},
                      // Resets: no parameter and 0; unknown numbers are ignored.
                      RenditionCase{"\x1b[1;5;7;31;42m\x1b[m", 0x07},
                      RenditionCase{"\x1b[1;5;31;42m\x1b[0m", 0x07},
                      RenditionCase{"\x1b[31;4;22;99m", 0x04},
                      // Under reverse a new colour swaps again: a red background shows as red text.
                      RenditionCase{"\x1b[7m#\x1b[41m", 0x04},
                      RenditionCase{"\x1b[7m#\x1b[32m", 0x27},
                      // A parameter over 99 changes no colour.
                      RenditionCase{"\x1b[123m", 0x07}, RenditionCase{"\x1b[31;123m", 0x04}));

// Green and red replace the whole foreground, yet bold is merged in again each time: 2 + 8 is 0x0A
// and 4 + 8 is 0x0C. The 0 before 35 turns it off, so C is plain 5.
TEST_F(AnsiScreenTest, BoldStaysOnUntilReset) {
  Feed("\x1b[1m\x1b[32mA\x1b[31mB\x1b[0;35mC");
  EXPECT_EQ(AttrAt(1, 1), 0x0A);
  EXPECT_EQ(AttrAt(2, 1), 0x0C);
  EXPECT_EQ(AttrAt(3, 1), 0x05);
}

// The B is the real check: if the swap were repeated for each character, it would be back to blue
// on brown.
TEST_F(AnsiScreenTest, ReverseSwapsColoursAtTheNextCharacterOnly) {
  Feed("\x1b[34;43m\x1b[7mAB");
  EXPECT_EQ(AttrAt(1, 1), 0x16) << "blue on brown becomes brown on blue";
  EXPECT_EQ(AttrAt(2, 1), 0x16);
}

TEST_F(AnsiScreenTest, ControlCharactersUseTheCurrentColours) {
  // Line feed and carriage return go to the console with a black background.
  Feed("\x1b[33;44m");
  At(5, 24);
  // From the window's bottom row the line feed scrolls. The new row takes the black background set
  // just before, and the column stays at 5 because a line feed alone does not return the cursor.
  Feed("\n");
  EXPECT_EQ(Row(24), std::string(80, ' ')) << "the window scrolled";
  EXPECT_EQ(AttrAt(1, 24), 0x06);
  EXPECT_EQ(X(), 5);
  Feed("\r");
  EXPECT_EQ(console.TextAttr(), 0x06) << "a carriage return leaves the console in black";
  Feed("X");
  EXPECT_EQ(Row(24, 1, 2), "X ");
  EXPECT_EQ(AttrAt(1, 24), 0x16) << "printing characters take the background again";
}

// --- Literal text ----------------------------------------------------------------------------

struct LiteralCase {
  const char* bytes;
  const char* shown;  // row 1 from column 1
};

class AnsiLiteralTest : public AnsiScreenTest, public ::testing::WithParamInterface<LiteralCase> {};

// Reading one cell past the expected text catches extra output: that cell must still be a dot. The
// attribute check shows that no colour command took effect on the way.
TEST_P(AnsiLiteralTest, ShowsMalformedSequencesAsText) {
  const LiteralCase& c = GetParam();
  Feed(c.bytes);
  const std::string shown = c.shown;
  EXPECT_EQ(Row(1, 1, static_cast<int>(shown.size()) + 1), shown + ".") << c.bytes + 1;
  EXPECT_EQ(X(), static_cast<int>(shown.size()) + 1);
  EXPECT_EQ(screen.Pending(), "");
  EXPECT_EQ(AttrAt(1, 1), 0x07);
}

// In 4;2;345 the 4 and the 2 are already taken when 345 proves too long, so they are missing from
// the text. 0099 fails on its first three digits although its value is 99. After 100A the command
// still moves up by 1, which row 1 hides.
INSTANTIATE_TEST_SUITE_P(
    Fallbacks, AnsiLiteralTest,
    ::testing::Values(LiteralCase{"\x1b[5M", "\x1b[5M"}, LiteralCase{"\x1bX", "\x1bX"},
                      LiteralCase{"\x1b"
                                  "c",
                                  "\x1b"
                                  "c"},
                      LiteralCase{"\x1b[[", "\x1b[["}, LiteralCase{"\x1b[2[", "\x1b[2["},
                      LiteralCase{"\x1b[1;2x", "\x1b[1;2x"}, LiteralCase{"\x1b[?", "\x1b[?"},
                      // ESC interrupting a sequence: both show, and the next bytes are plain text.
                      LiteralCase{"\x1b[3\x1b[2J", "\x1b[3\x1b[2J"},
                      LiteralCase{"\x1b\x1b", "\x1b\x1b"}, LiteralCase{"\x1b[\x1b", "\x1b[\x1b"},
                      // Parameters over 99: the rest of the sequence and its letter show.
                      LiteralCase{"\x1b[123m", "\x1b[123m"}, LiteralCase{"\x1b[100A", "\x1b[100A"},
                      LiteralCase{"\x1b[0099m", "\x1b[0099m"},
                      LiteralCase{"\x1b[4;2;345m", "\x1b[345m"},
                      LiteralCase{"\x1b[100J", "\x1b[100J"}));

// The 5 is taken as the row before 100 is met, so the text shows ESC [100H without it, in columns
// 40 to 45. The cursor then moves to row 5 all the same.
TEST_F(AnsiScreenTest, ALongParameterStillRunsThePositionCommandWithDefaults) {
  At(40, 12);
  Feed("\x1b[5;100H");
  EXPECT_EQ(Row(12, 40, 46), "\x1b[100H.");
  EXPECT_EQ(X(), 1) << "the column, now missing, counts as 1";
  EXPECT_EQ(Y(), 5);
}

TEST_F(AnsiScreenTest, SequencesOfFiftyCharactersAreKeptAndLongerOnesShown) {
  // Two opening bytes, 47 semicolons and the 7 make exactly 50. The 7 keeps a digit ahead, so the
  // first two semicolons each give 0, which counts as 1 for both row and column.
  const std::string fifty = "\x1b[" + std::string(47, ';') + "7";
  At(40, 12);
  Feed(fifty);
  EXPECT_EQ(screen.Pending(), fifty);
  EXPECT_EQ(Row(1), std::string(80, '.'));
  Feed("H");
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(Y(), 1);
  EXPECT_EQ(Row(1), std::string(80, '.'));

  // Again 50 bytes, printed from the home position the H left behind. The 51st byte pushes the
  // sequence out as text in columns 1 to 51, and the m that follows is plain text in column 52.
  const std::string digits = "\x1b[" + std::string(48, '1');
  Feed(digits);
  EXPECT_EQ(screen.Pending(), digits);
  Feed("1");
  EXPECT_EQ(screen.Pending(), "");
  EXPECT_EQ(Row(1, 1, 52), digits + "1.");
  Feed("m");
  EXPECT_EQ(Row(1, 52, 53), "m.");
}

// The check runs before each byte goes in, so no part of the sequence may appear while it is being
// collected. Brown, 6, with bold gives 0x0E.
TEST_F(AnsiScreenTest, ASequenceMaySpanManyWrites) {
  for (char c : std::string("\x1b[1;33m")) {
    EXPECT_EQ(Row(1, 1, 2), "..");
    screen.PutChar(static_cast<uint8_t>(c));
  }
  Feed("Y");
  EXPECT_EQ(Row(1, 1, 2), "Y.");
  EXPECT_EQ(AttrAt(1, 1), 0x0E);
}

TEST_F(AnsiScreenTest, ResetForgetsPendingSequenceColoursAndSavedPlace) {
  At(10, 10);
  // Leaves something of each kind behind for Reset: a saved place, changed colours that no
  // character has used yet, and an unfinished sequence.
  Feed("\x1b[s\x1b[1;5;7;32;41m\x1b[12");
  screen.Reset();
  EXPECT_EQ(screen.Pending(), "");
  At(20, 20);
  Feed("\x1b[uZ");
  EXPECT_EQ(Row(20, 20, 21), "Z.");
  EXPECT_EQ(AttrAt(20, 20), 0x07);
}

// --- Control characters and the right edge ---------------------------------------------------

struct TabCase {
  int fromX;
  int toX;
  // How many rows the cursor moves down: 1 when the tab starts a new line, otherwise 0.
  int rowsDown;
};

class AnsiTabTest : public AnsiScreenTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(AnsiTabTest, MovesToTheNextStopOrStartsANewLine) {
  At(GetParam().fromX, 10);
  Feed("\t");
  EXPECT_EQ(X(), GetParam().toX) << "from column " << GetParam().fromX;
  EXPECT_EQ(Y(), 10 + GetParam().rowsDown);
  EXPECT_EQ(Row(10), std::string(80, '.'));
}

// A tab on a stop stays there, as 8 and 72 show. From 73 on the next multiple of 8 is 80, the last
// column, which is turned into column 1 of the next row.
INSTANTIATE_TEST_SUITE_P(Columns, AnsiTabTest,
                         ::testing::Values(TabCase{1, 8, 0}, TabCase{7, 8, 0}, TabCase{8, 8, 0},
                                           TabCase{9, 16, 0}, TabCase{65, 72, 0},
                                           TabCase{72, 72, 0}, TabCase{73, 1, 1}, TabCase{76, 1, 1},
                                           TabCase{79, 1, 1}, TabCase{80, 1, 1}));

// The X leaves the cursor in column 76, so the tab starts a new line. On the window's last row
// that scrolls the X up to row 23 while the cursor stays on 24.
TEST_F(AnsiScreenTest, TabOnTheBottomRowScrollsTheWindow) {
  At(75, 24);
  Feed("X\t");
  EXPECT_EQ(Row(23, 75, 76), "X.");
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(Y(), 24);
}

TEST_F(AnsiScreenTest, BackspaceErasesTheCharacterToTheLeft) {
  At(1, 4);
  Feed("\b");
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(Row(4), std::string(80, '.'));

  At(10, 4);
  Feed("\b");
  EXPECT_EQ(X(), 9);
  // Column 9 is blanked and column 10, where the cursor stood, keeps its dot.
  EXPECT_EQ(Row(4, 8, 10), ". .");
}

// The b fills column 80 and the cursor stays on it, so the c overwrites the b instead of wrapping.
// The d then lands on row 2, not row 3, which shows that the cursor really was still on row 1.
TEST_F(AnsiScreenTest, TheLastColumnKeepsTheCursorOnItsLine) {
  Feed(std::string(79, 'a') + "bc");
  EXPECT_EQ(Row(1), std::string(79, 'a') + "c");
  EXPECT_EQ(X(), 80);
  EXPECT_EQ(Y(), 1);
  EXPECT_EQ(Row(2), std::string(80, '.'));
  Feed("\r\nd");
  EXPECT_EQ(Row(2, 1, 2), "d.");
}

// The write scrolls rows 1 to 24, so the Z moves to row 23 and the cursor goes with it. Row 25 is
// outside the window and must not move.
TEST_F(AnsiScreenTest, TheLastCellOfTheWindowScrollsAndTheCursorFollowsTheLine) {
  At(80, 24);
  Feed("Z");
  EXPECT_EQ(Row(23, 80, 80), "Z");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(X(), 80);
  EXPECT_EQ(Y(), 23);
  EXPECT_EQ(Row(25), std::string(80, '.'));
}

TEST_F(AnsiScreenTest, BellSoundsTwoThousandHertzForSeventyFiveMilliseconds) {
  At(5, 5);
  Feed("\x07");
  // The 0 is the entry for switching the sound off again.
  EXPECT_EQ(fake.speaker.tones, (std::vector<int>{2000, 0}));
  EXPECT_EQ(fake.clock.pauses, (std::vector<int>{75}));
  EXPECT_EQ(X(), 5);
  EXPECT_EQ(Row(5), std::string(80, '.'));
}

TEST_F(AnsiScreenTest, OtherControlBytesShowAsGlyphs) {
  // The length of 5 is needed because the third byte is zero, which would otherwise end the string
  // early.
  Feed(std::string("\x01\x1a\x00\x7f\xff", 5));
  EXPECT_EQ(Row(1, 1, 6), std::string("\x01\x1a\x00\x7f\xff.", 6));
}

}  // namespace

/*
 * Checks the board screen by drawing on a PlayFixture and reading back its characters and
 * attributes. For whole boards, ExpectedFrame and PutPips build an ExpectedScreen from numbers
 * written out here rather than taken from board_layout, and Differences compares the two cell by
 * cell. Stack steps go through the rules' AddPip and RemovePip with the board as observer, so the
 * reports and the drawing are tested together. Arrow and dice tests look at the few cells
 * concerned, and the tumbling dice are followed in the bytes sent down the line.
 */
#include "game/play/board_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/rules/board_setup.h"
#include "game/rules/move_rules.h"
#include "game/play/play_test_support.h"

namespace {

constexpr uint8_t kMagenta = Attr(5), kCyan = Attr(3), kWhite = Attr(15), kYellow = Attr(14);

// The first column of each slot's three, slot 0 to 25, as the board's layout gives them.
constexpr int kFirstColumn[26] = {26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66, 70, 74,
                                  74, 70, 66, 62, 58, 54, 50, 46, 42, 38, 34, 30, 26};
constexpr int kSeparatorColumns[] = {33, 37, 41, 45, 49, 57, 61, 65, 69, 73};

// One horizontal border of the frame, columns 25 to 77.
void PutBorder(ExpectedScreen& e, int row, uint8_t left, uint8_t join, uint8_t tick,
               uint8_t right) {
  // The plain bar goes first across columns 26 to 76, as 51 cells; the joins and ticks then
  // overwrite their own cells, so the order matters.
  e.PutCode(26, row, 205, kMagenta, 51);
  e.PutCode(25, row, left, kMagenta);
  e.PutCode(29, row, join, kMagenta);
  e.PutCode(53, row, join, kMagenta);
  for (int c : kSeparatorColumns) e.PutCode(c, row, tick, kMagenta);
  e.PutCode(77, row, right, kMagenta);
}

// Everything DrawBoardFrame shows, from the board's description.
ExpectedScreen ExpectedFrame(const GameState& g) {
  // The HOME letters are left out although DrawBoardFrame draws them: PutPips adds them last, on
  // top of the home stacks. A test that compares the frame alone would have to call PutHomeLetters
  // itself.
  ExpectedScreen e;
  if (g.Variant == kAceyDeucey) {
    e.Put(29, 1, "A C E Y - D E U C E Y", kYellow);
    e.Put(56, 1, "Ver. 2.52", kYellow);
    e.Put(3, 11, "Start", kWhite);
  } else {
    e.Put(30, 1, "B A C K G A M M O N", kYellow);
    e.Put(55, 1, "Ver. 2.52", kYellow);
  }
  PutBorder(e, 3, 201, 203, 209, 187);
  PutBorder(e, 11, 204, 206, 216, 185);
  PutBorder(e, 19, 200, 202, 207, 188);
  for (int row : {4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18}) {
    for (int c : {25, 29, 53, 77}) e.PutCode(c, row, 186, kMagenta);
    for (int c : kSeparatorColumns) e.PutCode(c, row, 179, kCyan);
  }
  e.Put(12, 11, "<ON BAR>", kMagenta);
  e.Put(3, 5, "Player 2", kWhite);
  e.Put(3, 6, g.Player2.Name, Attr(g.Player2.Color));
  e.Put(3, 16, "Player 1", kWhite);
  e.Put(3, 17, g.Player1.Name, Attr(g.Player1.Color));
  for (int left : {45, 55}) {
    e.PutCode(left, 21, 218, kWhite);
    e.PutCode(left + 1, 21, 196, kWhite, 3);
    e.PutCode(left + 4, 21, 191, kWhite);
    e.PutCode(left, 22, 179, kWhite);
    e.PutCode(left + 4, 22, 179, kWhite);
    e.PutCode(left, 23, 192, kWhite);
    e.PutCode(left + 1, 23, 196, kWhite, 3);
    e.PutCode(left + 4, 23, 217, kWhite);
  }
  return e;
}

void PutHomeLetters(ExpectedScreen& e, const GameState& g) {
  for (int i = 0; i < 4; ++i) {
    e.Put(27, 5 + i, std::string(1, "HOME"[i]), Attr(g.Player2.Color));
    e.Put(27, 13 + i, std::string(1, "HOME"[i]), Attr(g.Player1.Color));
  }
}

// The k-th pip (1-7) of a slot's stack.
void PutPip(ExpectedScreen& e, int slot, int k, uint8_t colour) {
  // Slot 1 grows from row 4 down to row 10 and slot 13 from row 18 up to row 12, so a full stack
  // of seven stops right before the border on row 11.
  if (slot <= 12) {
    e.PutCode(kFirstColumn[slot], 3 + k, 223, Attr(colour), 3);
  } else {
    e.PutCode(kFirstColumn[slot], 19 - k, 220, Attr(colour), 3);
  }
}

// Meant for 0 to 99: -2 would come out three characters wide, so the positions compared here keep
// player 1's counts at 0 or more and player 2's at 0 or less.
std::string TwoWide(int n) { return n < 10 ? " " + std::to_string(n) : std::to_string(n); }

// Everything DrawAllPips adds to the frame.
void PutPips(ExpectedScreen& e, const GameState& g, uint8_t c1, uint8_t c2) {
  auto bands = [&](int column) {
    e.PutCode(column, 10, 220, Attr(c1), 6);
    e.PutCode(column, 12, 223, Attr(c2), 6);
  };
  bands(13);
  e.Put(15, 9, TwoWide(g.Board[Bar1]), kWhite);
  e.Put(15, 13, TwoWide(-g.Board[Bar2]), kWhite);
  if (g.Variant == kAceyDeucey) {
    bands(3);
    e.Put(5, 9, TwoWide(g.Board[Start1]), kWhite);
    e.Put(5, 13, TwoWide(-g.Board[Start2]), kWhite);
  }
  for (int slot = 0; slot <= 25; ++slot) {
    const int n = g.Board[slot];
    // The sign names the owner and the size the height. An empty slot runs the loop zero times, so
    // its colour choice does not matter; pips past the seventh have no cell.
    for (int k = 1; k <= std::min(std::abs(n), 7); ++k) PutPip(e, slot, k, n > 0 ? c1 : c2);
  }
  PutHomeLetters(e, g);
}

// Rows 1 to 24 cell by cell: characters, and the attribute of every visible character (a
// blank shows only its background).
std::vector<std::string> Differences(const PlayFixture& f, const ExpectedScreen& e) {
  std::vector<std::string> out;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const auto& want = e.At(column, row);
      const uint8_t ch = f.Char(column, row);
      const uint8_t attr = f.Attr(column, row);
      // 0x70 picks the background bits: a blank in white on black equals a blank in magenta on
      // black, while a glyph must agree in foreground and blink too.
      const bool same =
          ch == want.ch && (ch == ' ' ? (attr & 0x70) == (want.attr & 0x70) : attr == want.attr);
      if (!same && out.size() < 12) {
        out.push_back("(" + std::to_string(column) + "," + std::to_string(row) + ") has " +
                      std::to_string(ch) + "/" + std::to_string(attr) + ", expected " +
                      std::to_string(want.ch) + "/" + std::to_string(want.attr));
      }
    }
  }
  return out;
}

// Positive counts are player 1's and negative ones player 2's, fifteen pips each. The side to move
// and the cursors are left alone.
void StandardPosition(GameState& g) {
  g.Board.Clear();
  const int slots[][2] = {{1, 2}, {12, 5}, {17, 3}, {19, 5}, {24, -2}, {13, -5}, {8, -3}, {6, -5}};
  for (const auto& s : slots) g.Board[s[0]] = static_cast<int16_t>(s[1]);
}

TEST(BoardScreen, BackgammonBoardMatchesTheLayoutCellByCell) {
  PlayFixture f;
  StandardPosition(f.game);
  f.game.Board[Bar1] = 3;  // a count with a digit of its own
  f.board.DrawBoardFrame();
  f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);

  ExpectedScreen e = ExpectedFrame(f.game);
  PutPips(e, f.game, f.game.Player1.Color, f.game.Player2.Color);
  EXPECT_EQ(Differences(f, e), std::vector<std::string>{});
}

TEST(BoardScreen, AceyDeuceyBoardShowsTheStartBoxAndItsCounts) {
  PlayFixture f;
  f.game.Variant = kAceyDeucey;
  f.game.Player2.Name = "Jack Sysop";
  f.game.Player2.Color = 12;
  f.game.Board.Clear();
  f.game.Board[Start1] = 15;
  f.game.Board[Start2] = -13;
  f.game.Board[3] = -2;
  f.board.DrawBoardFrame();
  f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);

  ExpectedScreen e = ExpectedFrame(f.game);
  PutPips(e, f.game, f.game.Player1.Color, f.game.Player2.Color);
  EXPECT_EQ(Differences(f, e), std::vector<std::string>{});
  // Row takes the row first and then the first and last column, while Char and Attr take the
  // column first.
  EXPECT_EQ(f.Row(11, 1, 7), "  Start");
  EXPECT_EQ(f.Row(9, 5, 6), "15");
  EXPECT_EQ(f.Row(13, 5, 6), "13");
}

TEST(BoardScreen, BackgammonHasNoStartBox) {
  PlayFixture f;
  StandardPosition(f.game);
  f.board.DrawBoardFrame();
  f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
  EXPECT_EQ(f.Row(11, 1, 7), "       ");
  for (int row : {8, 9, 10, 12, 13, 14}) EXPECT_EQ(f.Row(row, 1, 8), "        ") << row;
}

TEST(BoardScreen, AllPipsInBlackBlankThemButKeepTheHomeLetters) {
  PlayFixture f;
  StandardPosition(f.game);
  f.board.DrawBoardFrame();
  f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
  f.board.DrawAllPips(0, 0);

  ExpectedScreen e = ExpectedFrame(f.game);
  // Black pips are still glyphs in their cells, with attribute 0 instead of a colour, so the
  // expected screen has them too. The counts stay white, and the letters take the players' own
  // colours rather than the arguments.
  PutPips(e, f.game, 0, 0);
  EXPECT_EQ(Differences(f, e), std::vector<std::string>{});
  EXPECT_EQ(f.Attr(30, 4), Attr(0, 0));
  EXPECT_EQ(f.Attr(27, 5), Attr(f.game.Player2.Color));
}

// Stack steps made by the rules' own RemovePip and AddPip, on a drawn board.
class StackSteps : public ::testing::Test {
 protected:
  // Runs anew for every test, so each starts on an empty board with the frame drawn but no counts;
  // a count appears once a step redraws it.
  StackSteps() {
    f.game.Board.Clear();
    f.board.DrawBoardFrame();
  }
  // n pips of the side to move put on the slot one by one.
  void Fill(int slot, int n, uint8_t colour) {
    // The sign put on the board comes from SideToMove, so that must be set before filling. Passing
    // the board as observer is what makes the step visible.
    for (int k = 0; k < n; ++k) AddPip(f.game, colour, static_cast<int16_t>(slot), &f.board);
  }
  void Remove(int slot) { RemovePip(f.game, static_cast<int16_t>(slot), &f.board); }
  PlayFixture f;
};

TEST_F(StackSteps, AStackShowsSevenPipsAndTheEighthIsOnlyCounted) {
  struct Case {
    int side, slot, column, firstRow, step;
    uint8_t glyph;
  } cases[] = {{1, 1, 30, 4, 1, 223},
               {-1, 13, 74, 18, -1, 220},
               {1, 24, 30, 18, -1, 220},
               {-1, 12, 74, 4, 1, 223}};
  for (const Case& c : cases) {
    f.game.SideToMove = static_cast<int16_t>(c.side);
    Fill(c.slot, 9, 10);
    EXPECT_EQ(f.game.Board[c.slot], 9 * c.side);
    for (int k = 0; k < 7; ++k) {
      EXPECT_EQ(f.Char(c.column + 1, c.firstRow + k * c.step), c.glyph) << c.slot << " " << k;
    }
    // Nothing drawn past the seventh: the row beyond it is the middle border.
    EXPECT_EQ(f.Char(c.column, c.firstRow + 7 * c.step), 205) << c.slot;

    // Nine to eight and eight to seven change nothing; seven to six erases the top pip.
    const int top = c.firstRow + 6 * c.step;
    // A removal reports the size before it: 9 and 8 are past the seven drawn, so ErasePip returns
    // at once, and the third removal reports 7 and blanks that pip.
    Remove(c.slot);
    Remove(c.slot);
    EXPECT_EQ(f.Row(top, c.column, c.column + 2), std::string(3, static_cast<char>(c.glyph)));
    Remove(c.slot);
    EXPECT_EQ(f.Row(top, c.column, c.column + 2), "   ") << c.slot;
    EXPECT_EQ(f.Char(c.column, top - c.step), c.glyph) << c.slot;
  }
}

TEST_F(StackSteps, BearingOffCoversTheHomeLettersAndARedrawPutsThemBack) {
  f.game.SideToMove = -1;
  Fill(Home2, 1, 9);
  EXPECT_EQ(f.Row(5, 26, 28), " H ");
  // Five pips in all now reach from row 4 to row 8 and hide the four letters; the first one alone,
  // on row 4, had left the H showing.
  Fill(Home2, 4, 9);
  for (int row = 5; row <= 8; ++row) {
    EXPECT_EQ(f.Row(row, 26, 28), std::string(3, static_cast<char>(223))) << row;
    EXPECT_EQ(f.Attr(27, row), Attr(9)) << row;
  }
  f.game.Player2.Color = 13;
  f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
  const std::string glyph(1, static_cast<char>(223));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.Row(5 + i, 26, 28), glyph + "HOME"[i] + glyph);
    EXPECT_EQ(f.Attr(27, 5 + i), Attr(13));
  }
}

TEST_F(StackSteps, BarAndStartStepsRedrawTheirCounts) {
  f.game.Variant = kAceyDeucey;
  f.game.Board[Bar1] = 3;
  f.game.Board[Start1] = 12;
  f.game.EnteringFromBar = true;
  Remove(Home2);  // a bar entry comes as the entry origin
  f.game.EnteringFromBar = false;
  Remove(Start1);
  EXPECT_EQ(f.Row(9, 15, 16), " 2");
  EXPECT_EQ(f.Row(9, 5, 6), "11");
  EXPECT_EQ(f.Attr(16, 9), kWhite);

  // A hit shows on the bar counts only; the point shows the arriving pip.
  f.game.SideToMove = -1;
  // A lone pip of player 2 on point 5, which player 1's arrival then hits and sends to the bar.
  Fill(5, 1, 9);
  f.game.SideToMove = 1;
  Fill(5, 1, 10);
  EXPECT_EQ(f.game.Board[Bar2], -1);
  EXPECT_EQ(f.Row(13, 15, 16), " 1");
  // Column 47 is the middle of slot 5, whose first pip is on row 4. The arriving colour 10 has
  // covered the 9, and row 5 stays empty because the stack is again one high.
  EXPECT_EQ(f.Attr(47, 4), Attr(10));
  EXPECT_EQ(f.Char(47, 5), ' ');
}

TEST_F(StackSteps, BarCountsShowPlayerOnesCountAndTheSizeOfPlayerTwos) {
  // A starting-position file may put either side's pips on either bar.
  const struct {
    int bar1, bar2;
    const char* shown1;
    const char* shown2;
  } cases[] = {{0, 0, " 0", " 0"}, {2, -3, " 2", " 3"}, {-2, 3, "-2", " 3"}, {12, -11, "12", "11"}};
  // Bar 1 keeps its sign: -2 is already two wide and gets no padding, while player 2's 3 and -3
  // both show as a padded 3.
  for (const auto& c : cases) {
    f.game.Board[Bar1] = static_cast<int16_t>(c.bar1);
    f.game.Board[Bar2] = static_cast<int16_t>(c.bar2);
    f.board.DrawBarCounts();
    EXPECT_EQ(f.Row(9, 15, 16), c.shown1) << c.bar1;
    EXPECT_EQ(f.Row(13, 15, 16), c.shown2) << c.bar2;
  }
}

// The arrow stands over the middle of the slot's three columns: slot 7 starts at 54 and has its
// arrow at 55, and slot 18, in the lower half, shares that column.
TEST(MoveArrows, EachSlotHasItsArrowAboveOrBelowItsColumn) {
  struct Case {
    int16_t cursor;
    int side, column, row;
    uint8_t glyph;
  } cases[] = {{0, 1, 27, 2, 25},   {1, 1, 31, 2, 25},    {12, 1, 75, 2, 25}, {13, 1, 75, 20, 24},
               {24, 1, 31, 20, 24}, {25, -1, 27, 20, 24}, {7, -1, 55, 2, 25}, {18, -1, 55, 20, 24}};
  for (const Case& c : cases) {
    PlayFixture f;
    f.game.SideToMove = static_cast<int16_t>(c.side);
    f.game.SideCursor() = c.cursor;
    f.door.SetColor(10, 0);
    f.board.DrawFromCursor();
    EXPECT_EQ(f.Char(c.column, c.row), c.glyph) << c.cursor;
    EXPECT_EQ(f.Attr(c.column, c.row), Attr(10)) << c.cursor;
    // Erased in between, because the TO arrow uses the same cell and glyph, and the next glyph
    // check could otherwise pass on the old one.
    f.board.EraseFromCursor();
    EXPECT_EQ(f.Char(c.column, c.row), ' ') << c.cursor;
    f.door.SetColor(14, 0);
    f.board.DrawToCursor();
    EXPECT_EQ(f.Char(c.column, c.row), c.glyph) << c.cursor;
    EXPECT_EQ(f.Attr(c.column, c.row), kYellow) << c.cursor;
    f.board.EraseToCursor();
    EXPECT_EQ(f.Char(c.column, c.row), ' ') << c.cursor;
  }
}

// A destination can overshoot: 27 and 30 pass player 1's home at 25, -1 and -3 pass player 2's at
// 0. The arrow must stay in the home column; ArrowPlace's formula applied to 30 would give column
// 7.
TEST(MoveArrows, ADestinationBeyondTheHomeShowsAtTheHomeColumn) {
  struct Case {
    int side;
    int16_t cursor;
    int row;
    uint8_t glyph;
  } cases[] = {{1, 27, 20, 24}, {1, 30, 20, 24}, {-1, -3, 2, 25}, {-1, -1, 2, 25}};
  for (const Case& c : cases) {
    PlayFixture f;
    f.game.SideToMove = static_cast<int16_t>(c.side);
    f.game.SideCursor() = c.cursor;
    f.board.DrawToCursor();
    EXPECT_EQ(f.Char(27, c.row), c.glyph) << c.cursor;
    f.board.EraseToCursor();
    EXPECT_EQ(f.Char(27, c.row), ' ') << c.cursor;
  }
}

TEST(MoveArrows, BarAndStartHaveTheirOwnPrompts) {
  PlayFixture f;
  f.game.SideCursor() = Bar1;
  f.board.DrawFromCursor();
  EXPECT_EQ(f.Row(22, 1, 14), " From <BAR>   ");
  EXPECT_EQ(f.Attr(2, 22) & 0x0F, 15);
  f.board.EraseFromCursor();
  EXPECT_EQ(f.Row(22, 1, 16), std::string(16, ' '));

  f.game.SideCursor() = Start1;
  f.board.DrawFromCursor();
  EXPECT_EQ(f.Row(22, 1, 12), " From START ");
  EXPECT_EQ(f.Attr(2, 22), kWhite);
  // The START arrows stand next to the counts: the one on row 8 points down to player 1's on row
  // 9, the one on row 14 up to player 2's on row 13.
  EXPECT_EQ(f.Char(6, 8), 25);
  EXPECT_EQ(f.Attr(6, 8) & 0x0F, 12);
  f.board.EraseFromCursor();
  EXPECT_EQ(f.Row(22, 1, 16), std::string(16, ' '));
  EXPECT_EQ(f.Char(6, 8), ' ');

  f.game.SideToMove = -1;
  f.game.SideCursor() = Start2;
  f.board.DrawFromCursor();
  EXPECT_EQ(f.Char(6, 14), 24);
  f.board.EraseFromCursor();
  EXPECT_EQ(f.Char(6, 14), ' ');
}

TEST(MoveArrows, ArrowKeyHelpStandsAtColumnSixty) {
  PlayFixture f;
  f.board.ShowArrowHelp();
  EXPECT_EQ(f.Row(21, 60, 76), "  Use Arrow Keys ");
  EXPECT_EQ(f.Row(22, 60, 74), " <Enter>=Select");
  EXPECT_EQ(f.Row(23, 60, 79), " <SpaceBar>=Unselect");
  EXPECT_EQ(f.Attr(62, 21), kYellow);
  EXPECT_EQ(f.Attr(62, 22), Attr(13));
  EXPECT_EQ(f.Attr(62, 23), Attr(12));
}

TEST(DiceView, TheRollShowsTheDiceAndItsLabel) {
  // Rolls from the fixed seed until both labels have been seen; every roll shows its dice.
  PlayFixture f;
  f.game.Variant = kAceyDeucey;
  bool doubles = false, aceyDeucey = false;
  for (int roll = 0; roll < 300 && !(doubles && aceyDeucey); ++roll) {
    // Wipes the 14 label columns, 31 to 44, so that a label left by the previous roll cannot pass
    // for this one's.
    f.door.GotoXY(31, 22);
    f.door.Write(std::string(14, ' '));
    f.board.RollDice();
    ASSERT_GE(f.game.Die1, 1);
    ASSERT_LE(f.game.Die1, 6);
    ASSERT_GE(f.game.Die2, 1);
    ASSERT_LE(f.game.Die2, 6);
    EXPECT_EQ(f.Char(47, 22), '0' + f.game.Die1);
    EXPECT_EQ(f.Char(57, 22), '0' + f.game.Die2);
    EXPECT_EQ(f.Attr(47, 22), kYellow);
    const std::string label = f.Row(22, 31, 44);
    if (f.game.Die1 == f.game.Die2) {
      doubles = true;
      EXPECT_EQ(label, "   DOUBLES    ");
    } else if (f.game.Die1 + f.game.Die2 == 3) {
      aceyDeucey = true;
      EXPECT_EQ(label, " Acey-Deucey  ");
    } else {
      EXPECT_EQ(label, std::string(14, ' '));
    }
  }
  EXPECT_TRUE(doubles);
  EXPECT_TRUE(aceyDeucey);
}

TEST(DiceView, AUsedDieIsBlankedAndShowsAsZeroWhenTheDiceAreShownAgain) {
  PlayFixture f;
  f.board.DrawBoardFrame();
  f.game.Die1 = 5;
  f.game.Die2 = 2;
  f.board.ShowDice();
  EXPECT_EQ(f.Char(47, 22), '5');
  EXPECT_EQ(f.Char(57, 22), '2');
  // State and figure are separate: DieUsed(2) blanks the second figure, while ShowDice prints the
  // number the state holds, 0 included.
  f.game.Die2 = 0;
  f.board.DieUsed(2);
  EXPECT_EQ(f.Char(57, 22), ' ');
  EXPECT_EQ(f.Char(47, 22), '5');
  f.board.ShowDice();
  EXPECT_EQ(f.Char(57, 22), '0');
  EXPECT_EQ(f.Row(22, 31, 44), std::string(14, ' '));
  f.game.Die1 = 0;
  f.board.ShowDice();
  EXPECT_EQ(f.Row(22, 31, 44), "   DOUBLES    ");
}

}  // namespace

namespace {

TEST(DiceView, TheDiceTumbleThreeTimesAndOnlyTheLastRollCounts) {
  // Remote mode, because the tumbling figures overwrite each other on the screen but stay in order
  // in the bytes sent.
  PlayFixture f(PlayFixture::Mode::kRemote);
  f.board.RollDice();
  f.serial.hardware.Flush();
  // Each figure follows its cursor move on the line.
  const std::string& sent = f.Line().sent;
  std::vector<std::pair<int, uint8_t>> figures;
  // The sought text is five bytes long, so the column number starts five bytes after the match:
  // ESC[22;47H/ gives column 47 and the figure '/'. The increment steps past this match so that
  // the next search finds a later one.
  for (size_t at = 0; (at = sent.find("\x1b[22;", at)) != std::string::npos; ++at) {
    const size_t h = sent.find('H', at);
    const int column = std::stoi(sent.substr(at + 5, h - at - 5));
    if (column == 47 || column == 57) figures.emplace_back(column, sent[h + 1]);
  }
  // The same generator from the same seed: six draws, of which the last two are the dice.
  platform::FakeRandom same;
  uint8_t draws[6];
  // Drawn in the order RollDice takes them, two per roll; one draw more or less there would shift
  // the last two and fail the test.
  for (uint8_t& d : draws) d = RollDie(same);
  const uint8_t bar = 179;
  // Four pairs of tumbling figures, then the dice; draws 0 to 3 do not appear as numbers.
  const std::vector<std::pair<int, uint8_t>> want = {{47, '/'},
                                                     {57, '\\'},
                                                     {47, bar},
                                                     {57, bar},
                                                     {47, '\\'},
                                                     {57, '/'},
                                                     {47, bar},
                                                     {57, bar},
                                                     {47, static_cast<uint8_t>('0' + draws[4])},
                                                     {57, static_cast<uint8_t>('0' + draws[5])}};
  EXPECT_EQ(figures, want);
  EXPECT_EQ(f.game.Die1, draws[4]);
  EXPECT_EQ(f.game.Die2, draws[5]);
}

}  // namespace

namespace {

TEST(BoardScreen, ARedrawLeavesTheSideToMoveItsCursorAndTheBoardAsTheyWere) {
  PlayFixture f;
  StandardPosition(f.game);
  f.game.SideToMove = -1;
  f.game.Player2.Cursor = 13;
  f.game.Player1.Cursor = 19;
  // A copy taken before drawing; comparing with it later catches a count changed by either the
  // coloured or the black pass.
  const BoardCounts board = f.game.Board;
  f.board.DrawBoardFrame();
  f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
  f.board.DrawAllPips(0, 0);
  EXPECT_EQ(f.game.Board, board);
  EXPECT_EQ(f.game.SideToMove, -1);
  EXPECT_EQ(f.game.Player2.Cursor, 13);
  EXPECT_EQ(f.game.Player1.Cursor, 19);
}

}  // namespace

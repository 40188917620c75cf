/*
 * Plays scripted selections against SelectMove and checks the slots it returns, the dice it uses
 * up and what it leaves on the screen. A case puts a position on a PlayFixture, queues keys for
 * the local keyboard or the caller's line, and then calls Select; the keys must be queued first,
 * because the call returns when the selection has ended. Callbacks placed between keys look at the
 * state in the middle of a selection.
 */
#include "game/play/select_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/move_rules.h"
#include "game/play/play_test_support.h"
#include "platform/keyboard.h"

namespace {

using Mode = PlayFixture::Mode;

// -99 is no slot these tests expect, so a target that was never set shows up as a failure.
struct Move {
  int16_t from = -99, to = -99;
  bool turnOver = false;
};

// A drawn board with the given pips (slot, signed count), dice and side to move.
void Position(PlayFixture& f, std::initializer_list<std::pair<int, int>> pips, int die1, int die2,
              int side = 1) {
  f.ClearBoard();
  for (const auto& [slot, count] : pips) f.game.Board[slot] = static_cast<int16_t>(count);
  f.game.Die1 = static_cast<uint8_t>(die1);
  f.game.Die2 = static_cast<uint8_t>(die2);
  f.game.SideToMove = static_cast<int16_t>(side);
  f.board.DrawBoardFrame();
  f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
  f.board.ShowDice();
}

Move Select(PlayFixture& f) {
  Move m;
  SelectMove(f.board, m.from, m.to, m.turnOver);
  return m;
}

// The standard opening position.
const std::initializer_list<std::pair<int, int>> kStandard = {{1, 2},   {12, 5},  {17, 3}, {19, 5},
                                                              {24, -2}, {13, -5}, {8, -3}, {6, -5}};

// The screen checks turn slots into columns: points 1 to 12 stand in the upper row at 27 + 4 *
// point, points 13 to 24 in the lower row at 127 - 4 * point. So point 12 is column 75 of row 2,
// and the target 12 + 6 = 18 is column 55 of row 20.
TEST(SelectMove, ArrowKeysOfEveryKindStepTheFromArrowToTheRight) {
  // One step right from the pip on point 1 reaches the next movable pip, on 12; Enter fixes
  // it, Enter takes die 1's destination, 18.
  struct Case {
    // The local arrow keys begin with a zero byte, so they need the explicit length 2; a plain
    // literal would end at the zero.
    Mode mode;
    std::string right;  // the caller's bytes, or the local keys
  } cases[] = {{Mode::kRemote, "\x1b[C"},
               {Mode::kRemote, "\x1b[A"},
               {Mode::kRemote, "\x1bOC"},
               {Mode::kRemote, "6"},
               {Mode::kRemote, "2"},
               {Mode::kLocal, std::string("\0M", 2)},
               {Mode::kLocal, std::string("\0P", 2)},
               {Mode::kLocal, "6"}};
  for (const Case& c : cases) {
    PlayFixture f(c.mode);
    Position(f, kStandard, 6, 1);
    if (c.mode == Mode::kRemote) {
      f.CallerKeys({c.right, "\r", "\r"});
    } else {
      f.LocalKey(c.right);
      f.LocalKey("\r");
      f.LocalKey("\r");
    }
    const Move m = Select(f);
    EXPECT_FALSE(m.turnOver);
    EXPECT_EQ(m.from, 12) << c.right;
    EXPECT_EQ(m.to, 18) << c.right;
    EXPECT_EQ(f.game.Die1, 0) << c.right;
    EXPECT_EQ(f.game.Die2, 1) << c.right;
    EXPECT_FALSE(f.game.EnteringFromBar);
    // Both arrows fixed in light red; the help and the prompt on their rows.
    EXPECT_EQ(f.Char(75, 2), 25);
    EXPECT_EQ(f.Attr(75, 2), Attr(12));
    EXPECT_EQ(f.Char(55, 20), 24);
    EXPECT_EQ(f.Attr(55, 20), Attr(12));
    EXPECT_EQ(f.Char(31, 2), ' ') << "the arrow left point 1";
    EXPECT_EQ(f.Row(23, 1, 29), " Move Pip  TO.....           ");
    EXPECT_EQ(f.Row(21, 60, 76), "  Use Arrow Keys ");
    EXPECT_EQ(f.Char(47, 22), ' ') << "die 1 blanked";
  }
}

// A step left from point 1 goes round to 19, player 1's most advanced pips, in column 127 - 4 * 19
// = 51. The 1 then leads to 19 + 1 = 20, so die 2 is the one used up.
TEST(SelectMove, LeftFromTheFirstPointWrapsAlongThePath) {
  PlayFixture f;
  Position(f, kStandard, 6, 1);
  f.LocalKey(std::string("\0K", 2));
  // This runs before the Enters typed after it, so the arrow still has the light green 10 of a
  // free arrow, not the light red 12 of a fixed one.
  f.fake.keyboard.Then([&] {
    EXPECT_EQ(f.game.Player1.Cursor, 19);
    EXPECT_EQ(f.Char(51, 20), 24);
    EXPECT_EQ(f.Attr(51, 20), Attr(10));
  });
  f.fake.keyboard.Type("\r\r");
  const Move m = Select(f);
  // Die 1 would bear off from 19 with pips outside the home board: die 2's point is offered.
  EXPECT_EQ(m.from, 19);
  EXPECT_EQ(m.to, 20);
  EXPECT_EQ(f.game.Die1, 6);
  EXPECT_EQ(f.game.Die2, 0);
}

// The arrow steps from 1 to 12 and is fixed there; space puts it back on 1, where the selection
// began, and not on 12. The next Enter fixes 1, the double ESC unlocks it, and the last two Enters
// give 1 + 6 = 7.
TEST(SelectMove, UnlockingReturnsTheArrowToTheStartSlot) {
  PlayFixture f;
  Position(f, kStandard, 6, 1);
  f.fake.keyboard.Type("M\r ");
  f.fake.keyboard.Then([&] {
    EXPECT_EQ(f.game.Player1.Cursor, 1);
    EXPECT_EQ(f.Char(75, 2), ' ') << "the unselected pip's arrow is gone";
    EXPECT_EQ(f.Char(55, 20), ' ') << "the TO arrow is gone";
    EXPECT_EQ(f.Char(31, 2), 25);
    EXPECT_EQ(f.Attr(31, 2), Attr(10));
    EXPECT_EQ(f.Row(23, 1, 28), " Move Pip FROM...           ");
  });
  f.fake.keyboard.Type("\r");
  f.LocalKey("\x1b\x1b");  // ESC twice is ESC itself, which unlocks as space does
  f.fake.keyboard.Type("\r\r");
  const Move m = Select(f);
  EXPECT_EQ(m.from, 1);
  EXPECT_EQ(m.to, 7);
}

// From point 1 the dice 6 and 1 offer 7 and 2. M and K both switch to the other die, so M, M, K
// after the first offer give 2, 7, 2, and Enter on 2 uses up die 2.
TEST(SelectMove, TheDieSwitchTogglesWithTwoDiceAndStaysWithOne) {
  PlayFixture f;
  Position(f, kStandard, 6, 1);
  std::vector<int16_t> offered;
  auto note = [&] { offered.push_back(f.game.Player1.Cursor); };
  f.fake.keyboard.Type("\r");
  f.fake.keyboard.Then(note);
  f.fake.keyboard.Type("M");
  f.fake.keyboard.Then(note);
  f.fake.keyboard.Type("M");
  f.fake.keyboard.Then(note);
  f.fake.keyboard.Type("K");
  f.fake.keyboard.Then([&] {
    note();
    EXPECT_EQ(f.Char(35, 2), 25) << "the arrow stands on point 2";
    EXPECT_EQ(f.Char(55, 2), ' ') << "and no longer on point 7";
  });
  f.fake.keyboard.Type("\r");
  const Move m = Select(f);
  EXPECT_EQ(offered, (std::vector<int16_t>{7, 2, 7, 2}));
  EXPECT_EQ(m.to, 2);
  EXPECT_EQ(f.game.Die1, 6);
  EXPECT_EQ(f.game.Die2, 0);

  // With one die left the arrow stays where it is.
  PlayFixture g;
  Position(g, kStandard, 6, 0);
  offered.clear();
  g.fake.keyboard.Type("\r");
  // The note callback reads the cursor of f, so this fixture needs callbacks of its own.
  g.fake.keyboard.Then([&] { offered.push_back(g.game.Player1.Cursor); });
  g.fake.keyboard.Type("M");
  g.fake.keyboard.Then([&] { offered.push_back(g.game.Player1.Cursor); });
  g.fake.keyboard.Type("\r");
  const Move n = Select(g);
  EXPECT_EQ(offered, (std::vector<int16_t>{7, 7}));
  EXPECT_EQ(n.to, 7);
  EXPECT_EQ(g.Char(55, 2), 25);
}

// With a pip on the bar there is no FROM step, so the single Enter fixes the target. The 3 is
// counted from the entry origin and lands on point 3.
TEST(SelectMove, ABarEntryNeedsNoFromKey) {
  PlayFixture f(Mode::kRemote);
  Position(f, {{-1, 1}, {1, 1}, {12, 5}, {17, 3}, {19, 5}, {24, -2}, {13, -5}, {8, -3}, {6, -5}}, 3,
           5);
  f.CallerKeys({"\r"});
  const Move m = Select(f);
  EXPECT_TRUE(f.game.EnteringFromBar);
  EXPECT_EQ(m.from, Home2) << "the entry origin";
  EXPECT_EQ(m.to, 3);
  EXPECT_EQ(f.Row(22, 1, 14), " From <BAR>   ");
  EXPECT_EQ(f.game.Die1, 0);

  // The turn loop completes it; the screen follows the stack steps.
  RemovePip(f.game, m.from, &f.board);
  AddPip(f.game, f.game.Player1.Color, m.to, &f.board);
  EXPECT_EQ(f.game.Board[Bar1], 0);
  EXPECT_EQ(f.Row(9, 15, 16), " 0");
  EXPECT_EQ(f.Char(39, 4), 223);
  EXPECT_EQ(f.Attr(39, 4), Attr(f.game.Player1.Color));
}

// The pips on the bar would have to enter with a 4, but points 1 to 6 each hold two opposing pips.
// DoublesActive starts true to show that the lost turn clears it.
TEST(SelectMove, NoValidMoveEndsTheTurnWithAMessageAndABeep) {
  PlayFixture f(Mode::kRemote);
  Position(f, {{-1, 2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {6, -2}, {12, 13}}, 4, 4);
  f.game.DoublesActive = true;
  // What the drawing sent is dropped, so a beep found below comes from the selection itself.
  f.Line().sent.clear();
  const Move m = Select(f);
  EXPECT_TRUE(m.turnOver);
  EXPECT_FALSE(f.game.DoublesActive);
  EXPECT_EQ(f.Row(23, 1, 21), " NO Valid Moves      ");
  EXPECT_EQ(f.Row(22, 1, 28), std::string(28, ' '));
  EXPECT_EQ(f.fake.clock.pauses, std::vector<int>{2000});
  EXPECT_NE(f.Line().sent.find('\a'), std::string::npos);
  EXPECT_TRUE(f.fake.speaker.tones.empty()) << "the beep is the caller's only";
}

// Player 2 moves towards lower points, so the 3 leads from 24 to 21, columns 31 and 43 of the
// lower row. Starting on 13 makes the first step cross between the rows.
TEST(SelectMove, TheSysopAsPlayerTwoMovesWithTheLocalArrowsTheRightWayRound) {
  PlayFixture f(Mode::kRemote);
  f.game.Player2.Name = "Jack Sysop";
  f.game.Player2.IsComputer = false;
  Position(f, kStandard, 3, 2, -1);
  f.game.Player2.Cursor = 13;
  std::vector<int16_t> stops;
  auto note = [&] { stops.push_back(f.game.Player2.Cursor); };
  // Right from 13 (the lower row's right end) passes to the upper row at 12 and on to 8; right
  // from 8 goes back to 13; left from 13 runs along the lower row to 24.
  f.LocalKey(std::string("\0M", 2));
  f.fake.keyboard.Then(note);
  f.LocalKey(std::string("\0M", 2));
  f.fake.keyboard.Then(note);
  f.LocalKey(std::string("\0K", 2));
  f.fake.keyboard.Then(note);
  f.LocalKey("\r");
  f.LocalKey("\r");
  f.CallerTypes("\r\r\r");  // the caller's keys don't move the sysop's pips
  const Move m = Select(f);
  EXPECT_EQ(stops, (std::vector<int16_t>{8, 13, 24}));
  EXPECT_EQ(m.from, 24);
  EXPECT_EQ(m.to, 21);
  EXPECT_EQ(f.Char(31, 20), 24);
  EXPECT_EQ(f.Attr(31, 20), Attr(12));
  EXPECT_EQ(f.Char(43, 20), 24) << "the TO arrow on 21";
}

// Had the M moved the arrow, it would stand on 12 in column 75. It stays on 1 in column 31, so the
// two Enters afterwards give 1 + 6 = 7.
TEST(SelectMove, AChatDuringTheFromStepRedrawsTheBoardAndGoesOn) {
  PlayFixture f;
  Position(f, kStandard, 6, 1);
  // F1: the chat opens after the next allowed key, which it takes.
  f.LocalKey(std::string("\0;", 2));
  f.fake.keyboard.Type("M");
  f.fake.keyboard.Then([&] {
    EXPECT_FALSE(f.door.ChatRequested) << "the chat ran";
    EXPECT_EQ(f.Row(1, 30, 48), "B A C K G A M M O N");
    EXPECT_EQ(f.Char(31, 2), 25) << "the FROM arrow where it was";
    EXPECT_EQ(f.Char(75, 2), ' ');
    EXPECT_EQ(f.Char(31, 5), 223) << "the pips are back";
    EXPECT_EQ(f.Char(47, 22), '6');
    EXPECT_EQ(f.Row(23, 1, 28), " Move Pip FROM...           ");
  });
  f.fake.keyboard.Type("\r\r");
  const Move m = Select(f);
  EXPECT_EQ(m.from, 1);
  EXPECT_EQ(m.to, 7);
  EXPECT_NE(std::find(f.fake.clock.pauses.begin(), f.fake.clock.pauses.end(), 2000),
            f.fake.clock.pauses.end());
}

// All of player 1's pips are in the home board, and none stands farther back than 20, so the 6 may
// bear that pip off. Cursor holds 20 + 6 = 26, the arrow is drawn at the home column 27, and the
// returned slot is brought back to Home1.
TEST(SelectMove, ABearOffBeyondHomeShowsAtTheHomeColumnAndCompletesToTheHome) {
  PlayFixture f;
  Position(f, {{20, 1}, {22, 1}, {5, -15}}, 6, 5);
  f.fake.keyboard.Type("\r");
  f.fake.keyboard.Then([&] {
    EXPECT_EQ(f.game.Player1.Cursor, 26);
    EXPECT_EQ(f.Char(27, 20), 24);
  });
  f.fake.keyboard.Type("\r");
  const Move m = Select(f);
  EXPECT_EQ(m.from, 20);
  EXPECT_EQ(m.to, Home1);
}

// The two keys fix point 12 and bring the arrow to the target 12 + 6 = 18, where the line drops
// before a second Enter. The selection must then end with turnOver set and both dice unused.
TEST(SelectMove, ACallEndingDuringTheSelectionMakesNoMove) {
  PlayFixture f(Mode::kRemote);
  Position(f, kStandard, 6, 1);
  f.CallerKeys({"\x1b[C", "\r"});
  f.onPoll = [&] {
    if (f.game.Player1.Cursor == 18) f.Line().HangUp();
  };
  const Move m = Select(f);
  EXPECT_TRUE(m.turnOver);
  EXPECT_EQ(f.game.Die1, 6);
  EXPECT_EQ(f.game.Die2, 1);
}

}  // namespace

namespace {

// The places a move selection may draw on: the arrows above and below the point columns, the
// START arrows, the prompt rows, the dice figures, the arrow-key help, the minutes left and
// the inactivity warning.
bool MoveSelectionPlace(int column, int row) {
  const bool arrowColumn = column >= 27 && column <= 75 && (column - 27) % 4 == 0;
  if ((row == 2 || row == 20) && arrowColumn) return true;
  if (row == 2 && column >= 2 && column <= 20) return true;
  if ((column == 6 && row == 8) || (column == 6 && row == 14)) return true;
  if (row == 22 && (column <= 28 || column == 47 || column == 57)) return true;
  if (row == 23 && column <= 29) return true;
  if (row >= 21 && row <= 23 && column >= 60) return true;
  return row == 24 && column >= 35 && column <= 57;
}

TEST(SelectMove, AnyBytesFromTheCallerStayInsideTheBoardsPlaces) {
  std::mt19937 rng(77);
  for (int run = 0; run < 60; ++run) {
    PlayFixture f(Mode::kRemote);
    Position(f, kStandard, 1 + rng() % 6, 1 + rng() % 6);
    const platform::VideoMemory before = f.fake.video;
    const BoardCounts board = f.game.Board;
    std::deque<std::string> chunks;
    for (int i = 0; i < 40; ++i) {
      std::string chunk;
      for (int n = 1 + rng() % 6; n > 0; --n) {
        // Mostly the bytes of sequences and keys, sometimes anything at all.
        static const char kLikely[] = "\x1b\x1b[[[OABCDHPKM2468;\r \0x~5";
        // Two draws in three come from kLikely. sizeof counts past the zero byte inside the
        // string, where strlen would stop, and the - 1 leaves out the terminator.
        chunk.push_back(rng() % 3 ? kLikely[rng() % (sizeof kLikely - 1)]
                                  : static_cast<char>(rng()));
      }
      chunks.push_back(chunk);
    }
    // A chunk goes out when the one before it has been read completely, so an escape sequence can
    // be cut in two at a chunk's end. After the last chunk the line drops, which ends a selection
    // the bytes left unfinished.
    f.onPoll = [&] {
      if (!f.Line().incoming.empty() || f.port.DataWaiting()) return;
      if (chunks.empty()) {
        f.Line().HangUp();
        return;
      }
      f.Line().Type(chunks.front());
      chunks.pop_front();
    };
    int16_t from = 0, to = 0;
    bool turnOver = false;
    SelectMove(f.board, from, to, turnOver);

    EXPECT_FALSE(f.door.ChatRequested) << run;
    // SelectMove picks a move and leaves the pips where they are; performing it is the turn loop's
    // part.
    EXPECT_EQ(f.game.Board, board) << run;
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        if (MoveSelectionPlace(column, row)) continue;
        ASSERT_EQ(f.fake.video.Char(column, row), before.Char(column, row))
            << run << ": " << column << "," << row;
        ASSERT_EQ(f.fake.video.Attr(column, row), before.Attr(column, row))
            << run << ": " << column << "," << row;
      }
    }
  }
}

}  // namespace

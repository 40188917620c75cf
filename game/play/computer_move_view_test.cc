/*
 * Drives ComputerMove on a fake door and checks what it returns, what it does to the dice, which
 * pauses it takes and what stands in video memory. The expected move comes from
 * DecideComputerMove, run on a copy of the game taken before the play, so both start from the same
 * position. Fixed positions cover the line speeds, the entry from the bar and the lost turn; a
 * seeded loop then compares the two over many random positions.
 */
#include "game/play/computer_move_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/computer_player.h"
#include "game/play/play_test_support.h"

namespace {

using Mode = PlayFixture::Mode;

// The -99 is no slot: ComputerMove returns without writing the slots when the turn is over, so
// they keep this value.
struct Move {
  int16_t from = -99, to = -99;
  bool turnOver = false;
};

// Positive counts are player 1's pips, negative ones player 2's, and player 2 is to move. The
// board is drawn too, because the tests read the screen afterwards.
void Position(PlayFixture& f, std::initializer_list<std::pair<int, int>> pips, int die1, int die2) {
  f.ClearBoard();
  for (const auto& [slot, count] : pips) f.game.Board[slot] = static_cast<int16_t>(count);
  f.game.Die1 = static_cast<uint8_t>(die1);
  f.game.Die2 = static_cast<uint8_t>(die2);
  f.game.SideToMove = -1;
  f.board.DrawBoardFrame();
  f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
}

Move Play(PlayFixture& f) {
  Move m;
  ComputerMove(f.board, m.from, m.to, m.turnOver);
  return m;
}

// Fifteen pips a side: 2+5+3+5 for each.
const std::initializer_list<std::pair<int, int>> kStandard = {{1, 2},   {12, 5},  {17, 3}, {19, 5},
                                                              {24, -2}, {13, -5}, {8, -3}, {6, -5}};

// The screen cell of a slot's arrow, worked out here apart from the layout code: slot 12 gives
// column 75 on row 2, slot 13 column 75 on row 20, slot 22 column 39. The clamp matches
// DrawToCursor, which shows a bear-off past home at the home's column.
std::pair<int, int> ArrowCell(int slot) {
  slot = std::clamp(slot, 0, 25);
  return slot <= 12 ? std::pair{4 * slot + 27, 2} : std::pair{75 - 4 * (slot - 13), 20};
}

TEST(ComputerMove, ShowsTheChosenMoveWithThePromptsAndPacesItByLineSpeed) {
  struct Case {
    Mode mode;
    uint16_t baud;
    // In order: 35 after the FROM arrow, 550 after it turns red, 150 after the TO arrow and 300
    // more. The limit is strict, so 2400 itself still skips the 550 and the 300.
    std::vector<int> pauses;
  } cases[] = {{Mode::kLocal, 0, {35, 550, 150, 300}},
               {Mode::kRemote, 2400, {35, 150}},
               {Mode::kRemote, 1200, {35, 150}},
               {Mode::kRemote, 9600, {35, 550, 150, 300}}};
  for (const Case& c : cases) {
    PlayFixture f(c.mode);
    if (c.mode == Mode::kRemote) f.door.SetBaud(c.baud);
    Position(f, kStandard, 3, 1);
    GameState decided = f.game;
    int16_t wantFrom = 0, wantTo = 0;
    ASSERT_TRUE(DecideComputerMove(decided, wantFrom, wantTo));
    // Taken before the play, which changes board and dice; its From and To place the two arrows
    // checked below.
    const MoveCandidate best = ChooseComputerCandidate(f.game, IsRace(f.game));

    const Move m = Play(f);
    EXPECT_FALSE(m.turnOver);
    EXPECT_EQ(m.from, wantFrom);
    EXPECT_EQ(m.to, wantTo);
    EXPECT_EQ(f.game.Die1, decided.Die1);
    EXPECT_EQ(f.game.Die2, decided.Die2);
    EXPECT_EQ(f.fake.clock.pauses, c.pauses) << c.baud;

    // The FROM arrow fixed in light red, the TO arrow still yellow, the TO prompt.
    const auto [fromColumn, fromRow] = ArrowCell(best.From);
    const auto [toColumn, toRow] = ArrowCell(best.To);
    EXPECT_EQ(f.Attr(fromColumn, fromRow), Attr(12));
    EXPECT_EQ(f.Attr(toColumn, toRow), Attr(14));
    EXPECT_EQ(f.Row(23, 1, 29), " Move Pip  TO.....           ");
    // The dice differ, so a zero Die1 tells which of the two was used and which figure must be
    // blank.
    const int usedColumn = f.game.Die1 == 0 ? 47 : 57;
    EXPECT_EQ(f.Char(usedColumn, 22), ' ');
    if (c.mode == Mode::kRemote) {
      // The TO prompt has overwritten this text on row 23, so only the bytes sent can still show
      // it.
      EXPECT_NE(f.Line().sent.find(" FROM...           "), std::string::npos);
    }
  }
}

TEST(ComputerMove, ABarEntryIsNotScoredAndTakesDieOneWhenItEnters) {
  struct Case {
    int blockedPoint;  // a player 1 point on player 2's entry side, or 0
    // Entry counts down from 25: die 3 lands on 22. With 22 held by two player 1 pips, die 5 lands
    // on 20 and the 3 stays unused.
    int to;
    uint8_t die1Left, die2Left;
  } cases[] = {{0, 22, 0, 5}, {22, 20, 3, 0}};
  for (const Case& c : cases) {
    PlayFixture f;
    Position(f, {{26, -1}, {13, -5}, {8, -3}, {6, -6}, {1, 2}, {12, 5}, {19, 5}}, 3, 5);
    if (c.blockedPoint) f.game.Board[c.blockedPoint] = 2;
    const Move m = Play(f);
    EXPECT_TRUE(f.game.EnteringFromBar);
    EXPECT_EQ(m.from, Home1) << "the entry origin";
    EXPECT_EQ(m.to, c.to);
    EXPECT_EQ(f.game.Die1, c.die1Left);
    EXPECT_EQ(f.game.Die2, c.die2Left);
    EXPECT_EQ(f.Row(22, 1, 14), " From <BAR>   ");
    // No 550 here: that pause belongs to the scored choice of a source, which a bar entry skips.
    EXPECT_EQ(f.fake.clock.pauses, (std::vector<int>{35, 150, 300}));
    const auto [column, row] = ArrowCell(c.to);
    EXPECT_EQ(f.Char(column, row), 24);
  }
}

TEST(ComputerMove, NoValidMoveLosesTheRestOfTheTurnAfterThreeSeconds) {
  PlayFixture f(Mode::kRemote);
  // Player 1 holds all six entry points, so the bar pip cannot enter, and the fourteen pips on 6
  // may not move before it.
  Position(f, {{26, -1}, {19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}, {24, 2}, {6, -14}}, 2, 2);
  f.game.DoublesActive = true;
  // Drops the bytes sent so far, so that a beep found below comes from the move itself.
  f.Line().sent.clear();
  const Move m = Play(f);
  EXPECT_TRUE(m.turnOver);
  EXPECT_FALSE(f.game.DoublesActive);
  EXPECT_EQ(f.Row(23, 1, 21), " NO Valid Moves      ");
  EXPECT_EQ(f.fake.clock.pauses, std::vector<int>{3000});
  EXPECT_NE(f.Line().sent.find('\a'), std::string::npos);
}

// A random position of either variant with fifteen pips a side, no point shared.
void RandomPosition(GameState& g, std::mt19937& rng) {
  g.Board.Clear();
  g.Variant = rng() % 2 ? kAceyDeucey : kBackgammon;
  for (int side : {1, -1}) {
    const int bar = side == 1 ? Bar1 : Bar2;
    const int start = side == 1 ? Start1 : Start2;
    const int home = side == 1 ? Home1 : Home2;
    for (int pip = 0; pip < kPipsPerSide; ++pip) {
      for (;;) {
        int slot = static_cast<int>(rng() % 30);  // 0-23 points, then bar, home, START
        // 0-23 become points 1-24, 24-25 the bar, 26-27 home and 28-29 START.
        slot = slot < 24 ? slot + 1 : slot < 26 ? bar : slot < 28 ? home : start;
        if (slot == start && g.Variant == kBackgammon) continue;
        // A negative product means the other side stands there; the pip is drawn again until it
        // finds a place, so none is lost.
        if (slot >= 1 && slot <= 24 && g.Board[slot] * side < 0) continue;
        g.Board[slot] = static_cast<int16_t>(g.Board[slot] + side);
        break;
      }
    }
  }
  g.Die1 = static_cast<uint8_t>(1 + rng() % 6);
  g.Die2 = static_cast<uint8_t>(rng() % 7);  // sometimes already used
  // Die1 is at least 1, so a used Die2 of 0 never counts as doubles.
  g.DoublesActive = g.Die1 == g.Die2;
  g.SideToMove = -1;
  g.Player2.Cursor = static_cast<int16_t>(rng() % 28);
}

TEST(ComputerMove, ShowsExactlyTheMoveTheComputerDecidesInManyPositions) {
  // The fixed seed gives the same positions on every run, so the index printed on a failure leads
  // back to its position.
  std::mt19937 rng(2024);
  int moves = 0, none = 0;
  for (int i = 0; i < 400; ++i) {
    PlayFixture f;
    RandomPosition(f.game, rng);
    f.board.DrawBoardFrame();
    f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
    GameState decided = f.game;
    int16_t wantFrom = 0, wantTo = 0;
    const bool moved = DecideComputerMove(decided, wantFrom, wantTo);

    const Move m = Play(f);
    ASSERT_EQ(m.turnOver, !moved) << i;
    EXPECT_EQ(f.game.Die1, decided.Die1) << i;
    EXPECT_EQ(f.game.Die2, decided.Die2) << i;
    EXPECT_EQ(f.game.DoublesActive, decided.DoublesActive) << i;
    if (!moved) {
      ++none;
      continue;
    }
    ++moves;
    EXPECT_EQ(m.from, wantFrom) << i;
    EXPECT_EQ(m.to, wantTo) << i;
    const auto [column, row] = ArrowCell(m.to);
    EXPECT_EQ(f.Char(column, row), row == 2 ? 25 : 24) << i;
  }
  // Guards against a loop that passes without having met both outcomes.
  EXPECT_GT(moves, 100);
  EXPECT_GT(none, 0);
}

}  // namespace

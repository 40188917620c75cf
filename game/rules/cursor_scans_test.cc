#include "game/rules/cursor_scans.h"

#include <gtest/gtest.h>

#include "game/rules/move_rules.h"
#include "game/rules/rules_test_support.h"

namespace {

enum class Scan { kFirst, kNext, kPrev, kFirstReverse };

struct ScanCase {
  const char* name;
  GameState game;
  Scan scan;
  int cursor;  // where the cursor stands before
  int stop;    // and after
  bool found;  // the report of FirstMovable and FirstMovableReverse
};

bool RunScan(Scan scan, GameState& game) {
  switch (scan) {
    case Scan::kFirst:
      return FirstMovable(game);
    case Scan::kNext:
      NextMovable(game);
      return true;
    case Scan::kPrev:
      PrevMovable(game);
      return true;
    case Scan::kFirstReverse:
      return FirstMovableReverse(game);
  }
  return false;
}

// Player 1 on 3, 10 and 20, free to move with a 1 and a 2.
GameState Spread(uint8_t variant = kBackgammon) {
  return MakeGame(1, {{3, 1}, {10, 2}, {20, 1}, {Home1, 11}}, 1, 2, variant);
}

// Player 1 with one pip on 22 and one blocked on 5.
GameState OneBlocked() {
  return MakeGame(1, {{5, 1}, {6, -2}, {7, -2}, {22, 1}, {Home1, 13}}, 1, 2);
}

TEST(CursorScans, StopOnMovablePipsWithTheirWrapRules) {
  const ScanCase cases[] = {
      {"first from a movable cursor slot, empty or not", Spread(), Scan::kFirst, 0, 3, true},
      {"first from an empty slot that could move", Spread(), Scan::kFirst, 15, 20, true},
      {"first wraps once at the last point", Spread(), Scan::kFirst, 22, 3, true},
      {"first from an unmovable cursor starts at the path start", Spread(), Scan::kFirst, 24, 3,
       true},
      {"first skips a blocked pip", OneBlocked(), Scan::kFirst, 0, 22, true},
      {"next", Spread(), Scan::kNext, 3, 10, true},
      {"next over the blocked pip", OneBlocked(), Scan::kNext, 22, 22, true},
      {"next past the last stop goes round through START", Spread(), Scan::kNext, 20, 3, true},
      {"previous", Spread(), Scan::kPrev, 20, 10, true},
      {"previous past the first stop goes round from home", Spread(), Scan::kPrev, 3, 20, true},
      {"reverse from home", Spread(), Scan::kFirstReverse, 24, 20, true},
      {"reverse wraps once at the first point", Spread(), Scan::kFirstReverse, 2, 20, true},
      {"an empty START is passed over", Spread(kAceyDeucey), Scan::kFirst, 24, 3, true},
  };
  for (const ScanCase& c : cases) {
    GameState game = c.game;
    game.Player1.Cursor = static_cast<int16_t>(c.cursor);
    EXPECT_EQ(RunScan(c.scan, game), c.found) << c.name;
    EXPECT_EQ(game.Player1.Cursor, c.stop) << c.name;
    GameState mirrored = Mirrored(c.game);
    mirrored.Player2.Cursor = static_cast<int16_t>(MirrorSlot(c.cursor));
    EXPECT_EQ(RunScan(c.scan, mirrored), c.found) << c.name << ", player 2";
    EXPECT_EQ(mirrored.Player2.Cursor, MirrorSlot(c.stop)) << c.name << ", player 2";
  }
}

TEST(CursorScans, StartPipsAreReachedForwardButNotByTheReverseScan) {
  GameState game = MakeGame(1, {{Start1, 2}, {10, 1}}, 3, 4, kAceyDeucey);
  game.Player1.Cursor = 10;
  PrevMovable(game);
  EXPECT_EQ(game.Player1.Cursor, Start1);
  NextMovable(game);
  EXPECT_EQ(game.Player1.Cursor, 10);
  NextMovable(game);
  EXPECT_EQ(game.Player1.Cursor, Start1);

  // With only START pips able to move, the reverse scan (home down to point 1) finds nothing;
  // stepping back from START still ends on START, not on an empty last point.
  GameState onlyStart = MakeGame(1, {{Start1, 2}}, 3, 4, kAceyDeucey);
  onlyStart.Player1.Cursor = 24;
  EXPECT_FALSE(FirstMovableReverse(onlyStart));
  PrevMovable(onlyStart);
  EXPECT_EQ(onlyStart.Player1.Cursor, Start1);
  GameState p2 = Mirrored(onlyStart);
  p2.Player2.Cursor = Start2;
  PrevMovable(p2);
  EXPECT_EQ(p2.Player2.Cursor, Start2);
}

TEST(CursorScans, ABarWithPipsIsTheOnlyStop) {
  // Player 1 on the bar, with pips on 10 and 12 that could move if the bar were empty.
  GameState game = MakeGame(1, {{Bar1, 1}, {10, 1}, {12, 1}, {3, -2}}, 3, 5);
  game.Player1.Cursor = 10;
  EXPECT_TRUE(FirstMovable(game));
  EXPECT_EQ(game.Player1.Cursor, Bar1);
  NextMovable(game);
  EXPECT_EQ(game.Player1.Cursor, Bar1);
  PrevMovable(game);
  EXPECT_EQ(game.Player1.Cursor, Bar1);
  EXPECT_TRUE(FirstMovableReverse(game));
  EXPECT_EQ(game.Player1.Cursor, Bar1);

  // Both entry points blocked: nothing can move, the cursor stays.
  game.Board[5] = -2;
  game.Player1.Cursor = 12;
  EXPECT_FALSE(FirstMovable(game));
  EXPECT_EQ(game.Player1.Cursor, 12);

  GameState p2 = Mirrored(MakeGame(1, {{Bar1, 2}, {10, 1}}, 6, 6));
  EXPECT_TRUE(FirstMovable(p2));
  EXPECT_EQ(p2.Player2.Cursor, Bar2);
}

TEST(CursorScans, NothingMovableKeepsTheCursor) {
  GameState game = MakeGame(1, {{5, 1}, {6, -2}, {7, -2}}, 1, 2);
  game.Player1.Cursor = 14;
  EXPECT_FALSE(FirstMovable(game));
  EXPECT_FALSE(FirstMovableReverse(game));
  EXPECT_EQ(game.Player1.Cursor, 14);
  GameState empty = MakeGame(-1, {}, 1, 2);
  empty.Player2.Cursor = kNoDestination;
  EXPECT_FALSE(FirstMovable(empty));
  EXPECT_EQ(empty.Player2.Cursor, kNoDestination);
}

}  // namespace

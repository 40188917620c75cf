// Properties of the rules over many seeded positions of both variants, reached by playing
// random games the way a player picks moves: the cursor scans choose the source, the offered
// destination (sometimes switched to the other die) the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/rules/rules.h"
#include "game/rules/rules_test_support.h"
#include "platform/fake_platform.h"

namespace {

int Bar(int side) { return side == 1 ? Bar1 : Bar2; }
// The origin shares its number with the opposing home, which makes entry plain arithmetic: 0 + 3
// is point 3 for player 1, 25 - 3 is point 22 for player 2.
int Origin(int side) { return side == 1 ? Home2 : Home1; }
int OwnHome(int side) { return side == 1 ? Home1 : Home2; }
int StartSlot(int side) { return side == 1 ? Start1 : Start2; }
// Checks one bound only, so the caller has to make sure the slot is a point from 1 to 24.
bool InHomeBoard(int side, int point) { return side == 1 ? point >= 19 : point <= 6; }

// The rules of the game written out once more, plainly, to check the engine against.
bool AllOwnPipsHome(const BoardCounts& b, int side) {
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    if (side * b[slot] <= 0 || slot == OwnHome(side)) continue;
    // Own pips on the bar or at START lie outside 1 to 24 and count as not home; those borne off
    // were skipped above.
    if (slot < 1 || slot > 24 || !InHomeBoard(side, slot)) return false;
  }
  return true;
}

// Multiplying by the side turns the comparison round: for player 2 on 3, a pip on 5 is farther
// because -5 < -3. Bar and START are left out, since LegalWithDie has already refused a bear-off
// while a pip is there.
bool OwnPipFartherThan(const BoardCounts& b, int side, int point) {
  for (int p = 1; p <= 24; ++p) {
    if (side * b[p] > 0 && side * p < side * point) return true;
  }
  return false;
}

bool LegalWithDie(const BoardCounts& b, int side, int from, int die) {
  const int t = from + side * die;
  // One opposing pip gives -1 and may be hit; two give -2 and block.
  if (t >= 1 && t <= 24) return side * b[t] >= -1;
  if (!AllOwnPipsHome(b, side)) return false;
  return t == OwnHome(side) || !OwnPipFartherThan(b, side, from);
}

bool AnyLegalMove(const GameState& g) {
  const int s = g.SideToMove;
  const int dice[2] = {g.Die1, g.Die2};
  const BoardCounts& b = g.Board;
  for (int die : dice) {
    if (die == 0) continue;
    // A pip on the bar must enter first, so nothing else is tried with this die. START has no such
    // priority: its pips and those on the points may move alike.
    if (s * b[Bar(s)] > 0) {
      if (LegalWithDie(b, s, Origin(s), die)) return true;
      continue;
    }
    if (s * b[StartSlot(s)] > 0 && LegalWithDie(b, s, Origin(s), die)) return true;
    for (int p = 1; p <= 24; ++p) {
      if (s * b[p] > 0 && LegalWithDie(b, s, p, die)) return true;
    }
  }
  return false;
}

// Counts bar, START and home as well as the points, so the total stays fifteen throughout a game.
int PipsOf(const BoardCounts& b, int side) {
  int n = 0;
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    if (side * b[slot] > 0) n += std::abs(b[slot]);
  }
  return n;
}

std::string Describe(const GameState& g) {
  std::string text = "side " + std::to_string(g.SideToMove) + " dice " + std::to_string(g.Die1) +
                     "," + std::to_string(g.Die2) + " board";
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    if (g.Board[slot] != 0)
      text += " " + std::to_string(slot) + ":" + std::to_string(g.Board[slot]);
  }
  return text;
}

// Plays whole games and checks each scan and move against the plain rules above. Dice and choices
// come from two separate seeded streams, so taking more or fewer picks does not shift the sequence
// of rolls, and a failing seed can be played again.
class RandomPlay {
 public:
  explicit RandomPlay(unsigned seed) : random_(seed), pick_(seed * 7919u + 1) {}

  void PlayGame(uint8_t variant) {
    GameState& g = game_;
    g = GameState{};
    g.Variant = variant;
    StartingPosition(variant, g.Board);
    g.SideToMove = Coin() ? 1 : -1;
    // The cap of 400 turns ends a game that random play fails to bring to a win.
    for (int turn = 0; turn < 400 && !GameWon(g); ++turn) {
      Turn();
      g.SideToMove = static_cast<int16_t>(-g.SideToMove);
    }
  }

  long moves = 0;

 private:
  bool Coin() { return RollDie(pick_) <= 3; }

  // A double gives four moves. DoublesActive stays on through the first two, which use no die, and
  // goes off after the second, so with 4 and 4 the third move clears die 1 and the fourth die 2.
  void Turn() {
    GameState& g = game_;
    if (NoEntryPossible(g)) {
      ASSERT_GT(g.SideToMove * g.Board[Bar(g.SideToMove)], 0) << Describe(g);
      return;
    }
    g.Die1 = RollDie(random_);
    g.Die2 = RollDie(random_);
    g.DoublesActive = g.Die1 == g.Die2;
    const int movesInRoll = g.DoublesActive ? 4 : 2;
    for (int n = 1; n <= movesInRoll && !GameWon(g); ++n) {
      if (!Move()) break;
      if (g.DoublesActive && n > 1) g.DoublesActive = false;
      // A failed ASSERT leaves only the function it stands in, so the turn has to look for it
      // here.
      if (testing::Test::HasFatalFailure()) return;
    }
    g.DoublesActive = false;
  }

  void CheckStop(const char* scan) {
    const GameState& g = game_;
    const int s = g.SideToMove;
    const int at = g.Mover().Cursor;
    // With a pip on the bar the cursor must stand there whatever else could move. Otherwise it
    // must be on an own, movable pip, and Holds is asserted first because the next check indexes
    // the board.
    if (s * g.Board[Bar(s)] > 0) {
      EXPECT_EQ(at, Bar(s)) << scan << ": " << Describe(g);
      return;
    }
    ASSERT_TRUE(g.Board.Holds(at)) << scan << ": " << Describe(g);
    EXPECT_GT(s * g.Board[at], 0) << scan << " stopped on " << at << ": " << Describe(g);
    EXPECT_TRUE(CanMoveFrom(g, static_cast<int16_t>(at))) << scan << ": " << Describe(g);
  }

  // One move; false when nothing could move.
  bool Move() {
    GameState& g = game_;
    const int s = g.SideToMove;
    const bool found = FirstMovable(g);
    // The scan must find a source exactly when the plain rules allow some move, so both a missed
    // move and an invented one fail.
    EXPECT_EQ(found, AnyLegalMove(g)) << Describe(g);
    if (!found) return false;
    CheckStop("FirstMovable");
    for (int steps = RollDie(pick_) - 1; steps > 0; --steps) {
      if (Coin()) {
        NextMovable(g);
        CheckStop("NextMovable");
      } else {
        PrevMovable(g);
        CheckStop("PrevMovable");
      }
    }
    if (RollDie(pick_) == 1) {
      FirstMovableReverse(g);
      CheckStop("FirstMovableReverse");
    }
    // Stops before a wrong cursor is played as a move, which would bury the first failure under
    // others.
    if (testing::Test::HasFailure()) return false;

    // Set before the move because RemovePip depends on it: the source becomes the origin, and only
    // this flag still says that the pip comes from the bar.
    g.EnteringFromBar = g.Mover().Cursor == Bar(s);
    const int16_t source = g.EnteringFromBar ? static_cast<int16_t>(Origin(s)) : g.Mover().Cursor;
    const GameState before = g;
    for (int die = 1; die <= 2; ++die) {
      // The count is ignored here; what matters is that the look-ahead leaves board and dice
      // untouched.
      MovesLeftAfter(g, RulesSource(source), die);
      EXPECT_EQ(g.Board, before.Board);
      EXPECT_EQ(g.Die1, before.Die1);
      EXPECT_EQ(g.Die2, before.Die2);
    }
    Offer(source, 1);
    // 3 - DieChoice swaps 1 and 2. It starts from the die really offered, which may differ from
    // the one asked for.
    if (RollDie(pick_) <= 2) Offer(source, 3 - g.DieChoice);
    const int16_t offered = g.Mover().Cursor;
    EXPECT_NE(offered, kNoDestination) << "from " << source << ": " << Describe(g);
    if (offered == kNoDestination) return false;

    const int16_t target = std::clamp<int16_t>(offered, 0, 25);
    const int16_t from = RulesSource(source);
    // UseDie measures the distance and needs the origin for a START pip, while RemovePip needs the
    // START slot itself to take the pip from.
    UseDie(g, from, target);
    RemovePip(g, source);
    AddPip(g, 7, target);
    // ChooseDestination has overwritten the cursor with the destination, so the source is put back
    // for the next scan.
    g.Mover().Cursor = source;
    ++moves;
    CheckMove(before, from, target);
    return true;
  }

  // The destination the move selection offers: the die asked for, else the other one.
  void Offer(int16_t source, int die) {
    GameState& g = game_;
    g.DieChoice = static_cast<uint8_t>(die);
    ChooseDestination(g, source);
    if (g.Mover().Cursor == kNoDestination) {
      g.DieChoice = static_cast<uint8_t>(3 - die);
      ChooseDestination(g, source);
    }
  }

  void CheckMove(const GameState& before, int from, int target) {
    const GameState& g = game_;
    const int s = before.SideToMove;
    const std::string what = "move " + std::to_string(from) + " to " + std::to_string(target) +
                             " in " + Describe(before);
    EXPECT_EQ(PipsOf(g.Board, 1), kPipsPerSide) << what;
    EXPECT_EQ(PipsOf(g.Board, -1), kPipsPerSide) << what;
    // The slack slots beyond START and bar must stay empty; an unclamped bear-off such as 24 + 6 =
    // 30 would show up here.
    for (int slot : {-10, -9, -8, -7, -6, -5, -4, -3, 28, 29, 30, 31, 32, 33, 34, 35, 36}) {
      EXPECT_EQ(g.Board[slot], 0) << what;
    }
    EXPECT_GE(s * before.Board[target], -1) << "landed on a blocked point: " << what;
    if (s * before.Board[Bar(s)] > 0) {
      EXPECT_TRUE(g.EnteringFromBar) << "moved with a pip on the bar: " << what;
      EXPECT_EQ(from, Origin(s)) << what;
    }
    if (s * before.Board[target] == -1) {
      // The hit pip has the other side's sign, so its bar changes by -s: when player 1 hits, Bar2
      // goes from 0 to -1.
      EXPECT_EQ(g.Board[Bar(-s)], before.Board[Bar(-s)] - s) << "hit pip not on its bar: " << what;
    }
    // Distance travelled, positive for both sides: player 2 from 3 to 0 gives 3.
    const int moved = s * (target - from);
    int used = 0;
    if (before.DoublesActive) {
      EXPECT_EQ(g.Die1, before.Die1) << what;
      EXPECT_EQ(g.Die2, before.Die2) << what;
      used = before.Die1;
    } else {
      const bool die1 = g.Die1 != before.Die1, die2 = g.Die2 != before.Die2;
      EXPECT_TRUE(die1 != die2) << "not exactly one die used: " << what;
      // The die that changed tells which was used, and the distance is then held against its value
      // before the move.
      used = die1 ? before.Die1 : before.Die2;
    }
    if (target == OwnHome(s)) {
      EXPECT_TRUE(AllOwnPipsHome(before.Board, s)) << "borne off too soon: " << what;
      // A bear-off may use a larger die than the distance, but only with no own pip farther back;
      // anywhere else the two must be equal.
      EXPECT_LE(moved, used) << what;
      if (moved < used) {
        EXPECT_FALSE(OwnPipFartherThan(before.Board, s, from)) << "overshot past a pip: " << what;
      }
    } else {
      EXPECT_EQ(moved, used) << what;
    }
  }

  platform::FakeRandom random_;
  platform::FakeRandom pick_;
  GameState game_;
};

TEST(RulesProperties, RandomGamesKeepEveryRule) {
  long moves = 0;
  // Odd and even seeds alternate the variants, and the loop stops at the first failing game.
  for (unsigned seed = 1; seed <= 300 && !HasFailure(); ++seed) {
    RandomPlay play(seed);
    play.PlayGame(seed % 2 == 0 ? kBackgammon : kAceyDeucey);
    moves += play.moves;
  }
  EXPECT_GT(moves, 10000);  // the games really were played
}

// The rules are the same seen from either side of the board.
TEST(RulesProperties, PlayerTwoIsPlayerOneMirrored) {
  platform::FakeRandom random(99);
  int checked = 0;
  for (int i = 0; i < 2000; ++i) {
    GameState g = MakeGame(1, {}, RollDie(random), RollDie(random), i % 2 ? kAceyDeucey : 0);
    // Scatter fifteen pips a side over START, bar and points, never two sides on one slot.
    for (int side : {1, -1}) {
      for (int n = 0; n < kPipsPerSide; ++n) {
        const int r = static_cast<int>(random.Next() * 27);
        const int slot = r == 24   ? StartSlot(side)
                         : r == 25 ? Bar(side)
                         : r == 26 ? OwnHome(side)
                                   : r + 1;
        // Draws on a slot held by the other side are dropped, so player 2, placed second, can have
        // fewer than fifteen pips.
        if (side * g.Board[slot] < 0) continue;
        g.Board[slot] = static_cast<int16_t>(g.Board[slot] + side);
      }
    }
    const GameState m = Mirrored(g);
    EXPECT_EQ(NoEntryPossible(g), NoEntryPossible(m)) << Describe(g);
    // Runs over START, bars and homes too, empty or not, because these tests do not depend on the
    // slot's own pips. 25 - a pairs -2 with 27, -1 with 26 and 0 with 25, which makes 30 slots a
    // board.
    for (int16_t a = -2; a <= 27; ++a) {
      const int16_t b = static_cast<int16_t>(25 - a);
      ASSERT_EQ(CanMoveFrom(g, a), CanMoveFrom(m, b)) << a << " in " << Describe(g);
      ASSERT_EQ(AllHome(g, a), AllHome(m, b)) << a << " in " << Describe(g);
      ASSERT_EQ(PipBehind(g, a), PipBehind(m, b)) << a << " in " << Describe(g);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 2000 * 30);
}

}  // namespace

/*
 * Checks the legality tests, the choice of a destination and the steps that carry out a move, on
 * small boards set up by hand and on random ones. The tables run through one loop per test, and
 * many cases run again on the mirrored board with the slots turned to match, so one expectation
 * covers both directions of play. Destination cases set DieChoice first and afterwards read both
 * the side's cursor and DieChoice, because the call may change either. The look-ahead is checked
 * against RemovePip followed by AddPip on a copy of the game. Step reports go to a recording
 * observer and are compared as strings, in order.
 */
#include "game/rules/move_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/rules/board_setup.h"
#include "game/rules/position.h"
#include "game/rules/rules_test_support.h"
#include "platform/fake_platform.h"

namespace {

// Each position is written for player 1 and checked again seen from player 2's side, where
// the rule is the same with the direction turned.
struct MoveCase {
  const char* name;
  GameState game;
  int source;
  bool movable;
};

// A landing on 25 must be exact unless no pip stands behind: from 20 the 5 gives 25 and is legal,
// while from 22 both 28 and 27 overshoot and the pip on 20 forbids them. Pips already on 25 are
// never behind, since the search runs from the slot away from home. A START pip is measured from
// 0, so a 6 and a 5 aim at 6 and 5, and two opposing pips on both of these stop it.
TEST(CanMoveFrom, DecidesByTheDiceLeftTheTargetAndTheBearOffRule) {
  const MoveCase cases[] = {
      {"exact bear-off with the 5", MakeGame(1, {{20, 1}, {22, 1}, {25, 13}}, 6, 5), 20, true},
      {"both dice overshoot with a pip behind", MakeGame(1, {{20, 1}, {22, 1}, {25, 13}}, 6, 5), 22,
       false},
      {"overshoot once nothing is behind", MakeGame(1, {{22, 1}, {25, 14}}, 6, 0), 22, true},
      {"both targets blocked", MakeGame(1, {{5, 1}, {8, -2}, {9, -2}}, 3, 4), 5, false},
      {"a lone opposing pip does not block", MakeGame(1, {{5, 1}, {8, -2}, {9, -1}}, 3, 4), 5,
       true},
      {"own pips never block", MakeGame(1, {{5, 1}, {8, 3}}, 3, 3), 5, true},
      {"used dice move nothing", MakeGame(1, {{5, 1}}, 0, 0), 5, false},
      {"no bear-off while a pip is outside home", MakeGame(1, {{19, 1}, {18, 1}}, 6, 6), 19, false},
      {"no bear-off while a pip is at START",
       MakeGame(1, {{Start1, 1}, {24, 14}}, 6, 5, kAceyDeucey), 24, false},
      {"START enters from the origin", MakeGame(1, {{Start1, 1}, {24, 14}}, 6, 5, kAceyDeucey),
       Start1, true},
      {"START blocked like a bar entry",
       MakeGame(1, {{Start1, 1}, {5, -2}, {6, -2}}, 6, 5, kAceyDeucey), Start1, false},
  };
  for (const MoveCase& c : cases) {
    EXPECT_EQ(CanMoveFrom(c.game, static_cast<int16_t>(c.source)), c.movable) << c.name;
    // The expected answer stays the same after mirroring; only the board, the side and the slot
    // are turned.
    const GameState mirrored = Mirrored(c.game);
    EXPECT_EQ(CanMoveFrom(mirrored, static_cast<int16_t>(MirrorSlot(c.source))), c.movable)
        << c.name << ", player 2";
  }
}

// The two tests scan different ranges: AllHome starts at START, PipBehind stops at the bar.
// Bear-offs still come out right for a START pip, because AllHome is asked first and refuses them
// before PipBehind matters.
TEST(AllHomeAndPipBehind, CountTheBarButNotStartBehindAPip) {
  const GameState onBar = MakeGame(1, {{Bar1, 1}, {22, 14}}, 1, 2);
  EXPECT_FALSE(AllHome(onBar, 22));
  EXPECT_TRUE(PipBehind(onBar, 22));
  const GameState atStart = MakeGame(1, {{Start1, 1}, {22, 14}}, 1, 2, kAceyDeucey);
  EXPECT_FALSE(AllHome(atStart, 22));
  EXPECT_FALSE(PipBehind(atStart, 22));
  const GameState home = MakeGame(1, {{19, 1}, {22, 14}}, 1, 2);
  EXPECT_TRUE(AllHome(home, 22));
  // Slot 18 fails although no pip is outside the home board: the slot asked about must itself lie
  // in 19 to 24 or beyond.
  EXPECT_FALSE(AllHome(home, 18));
  EXPECT_TRUE(PipBehind(home, 22));
  // The pip on 19 is the rearmost one, and the search begins one slot behind it, so a pip never
  // counts as behind itself.
  EXPECT_FALSE(PipBehind(home, 19));
  const GameState mirrored = Mirrored(home);
  // Mirroring turns 22 into 3, 18 into 7 and 19 into 6, and moves the home board to 1 to 6.
  EXPECT_TRUE(AllHome(mirrored, 3));
  EXPECT_FALSE(AllHome(mirrored, 7));
  EXPECT_TRUE(PipBehind(mirrored, 3));
  EXPECT_FALSE(PipBehind(mirrored, 6));
}

// One call of ChooseDestination: the die asked for goes in through DieChoice, and the call may
// leave another choice there, so the value afterwards is checked as well as the cursor.
struct DestinationCase {
  const char* name;
  GameState game;
  int source;
  int dieChoice;
  int cursor;  // the destination offered
  int dieChoiceAfter;
  bool sameForPlayer2;  // player 2 has no look-ahead
};

// Player 1 on 1 and 10 with player 2's points on 9 and 15: after a 3 from point 1 the 5 has
// no move (4 to 9, 10 to 15), after a 5 the 3 still has one (10 to 13).
GameState LookAhead(int die1, int die2) {
  return MakeGame(1, {{1, 1}, {10, 1}, {9, -2}, {15, -2}}, die1, die2);
}

// The offered cursor is the plain sum, so 20 + 6 gives 26 and not 25. A used or blocked die 1
// passes on to die 2 within the call and DieChoice becomes 2. An overshoot past a pip behind does
// not: 22 + 4 yields kNoDestination with DieChoice still 1, though the 1 would reach 23. With the
// look-ahead, asking for the 3 from point 1 gives 6 by the 5 instead, since the 3 first would
// leave the 5 without a move.
TEST(ChooseDestination, OffersTheTargetOfTheChosenDie) {
  const DestinationCase cases[] = {
      {"bear-off beyond home, nothing behind", MakeGame(1, {{20, 1}, {22, 1}}, 6, 5), 20, 1, 26, 1,
       true},
      {"exact bear-off with die 2", MakeGame(1, {{20, 1}, {22, 1}}, 6, 5), 20, 2, 25, 2, true},
      {"die 1 blocked gives die 2 at once", MakeGame(1, {{5, 1}, {8, -2}}, 3, 4), 5, 1, 9, 2, true},
      {"die 1 used", MakeGame(1, {{5, 1}}, 0, 4), 5, 1, 9, 2, true},
      {"die 2 asked for", MakeGame(1, {{5, 1}}, 3, 4), 5, 2, 9, 2, true},
      {"die 1 overshoots with a pip behind: the exact home", MakeGame(1, {{19, 1}, {22, 1}}, 3, 1),
       22, 1, 25, 1, true},
      {"die 1 overshoots with a pip behind: nothing, die 2 not tried",
       MakeGame(1, {{19, 1}, {22, 1}}, 4, 1), 22, 1, kNoDestination, 1, true},
      {"die 1 overshoots with a pip behind: die 2 on request",
       MakeGame(1, {{19, 1}, {22, 1}}, 4, 1), 22, 2, 23, 2, true},
      {"START measured from the origin", MakeGame(1, {{Start1, 2}}, 3, 4, kAceyDeucey), Start1, 1,
       3, 1, true},
      {"player 1 steered to the order that keeps a move", LookAhead(3, 5), 1, 1, 6, 2, false},
      {"player 1 refused the order that strands the other die", LookAhead(5, 3), 1, 2,
       kNoDestination, 2, false},
      {"the other order is offered", LookAhead(5, 3), 1, 1, 6, 1, true},
      // The look-ahead sends the hit pip to the bar and sees the hitter go on with the 2.
      {"look-ahead past a hit", MakeGame(1, {{1, 1}, {4, -1}}, 3, 2), 1, 1, 4, 1, false},
      {"look-ahead past a hit, the other die first", MakeGame(1, {{1, 1}, {3, -1}}, 3, 2), 1, 2, 3,
       2, false},
  };
  for (const DestinationCase& c : cases) {
    GameState game = c.game;
    game.DieChoice = static_cast<uint8_t>(c.dieChoice);
    ChooseDestination(game, static_cast<int16_t>(c.source));
    EXPECT_EQ(game.Player1.Cursor, c.cursor) << c.name;
    EXPECT_EQ(game.DieChoice, c.dieChoiceAfter) << c.name;
    // Where the look-ahead decides the result, player 2 gets a different one, so those cases stop
    // here.
    if (!c.sameForPlayer2) continue;
    GameState mirrored = Mirrored(c.game);
    mirrored.DieChoice = static_cast<uint8_t>(c.dieChoice);
    ChooseDestination(mirrored, static_cast<int16_t>(MirrorSlot(c.source)));
    // The expected cursor is mirrored too: 26 becomes -1, a sum beyond home and not the bar slot
    // of that number. The comparison also relies on MirrorSlot handing kNoDestination back
    // unchanged.
    EXPECT_EQ(mirrored.Player2.Cursor, MirrorSlot(c.cursor)) << c.name << ", player 2";
    EXPECT_EQ(mirrored.DieChoice, c.dieChoiceAfter) << c.name << ", player 2";
  }
}

// The board is the one on which player 1 is steered away from the 3. Mirrored, the pips stand on
// 24 and 15; after 24 to 21 the 5 is blocked on 16 and on 10, and yet 21 is offered.
TEST(ChooseDestination, Player2IsOfferedDie1WithoutLookAhead) {
  GameState game = Mirrored(LookAhead(3, 5));
  game.DieChoice = 1;
  ChooseDestination(game, 24);
  EXPECT_EQ(game.Player2.Cursor, 21);
  EXPECT_EQ(game.DieChoice, 1);
}

TEST(ChooseDestination, Player2BearsOffFromThreeWithEitherDie) {
  GameState game = MakeGame(-1, {{3, -1}, {Home2, -14}}, 2, 5);
  game.DieChoice = 1;
  ChooseDestination(game, 3);
  EXPECT_EQ(game.Player2.Cursor, 1);
  game.DieChoice = 2;
  ChooseDestination(game, 3);
  // 3 - 5 stays -2 in the cursor. That is also the number of START for player 1, so the value has
  // to be clamped to 0 before it is used as a slot.
  EXPECT_EQ(game.Player2.Cursor, -2);
  // The move needs 3 pips to reach home. The 2 falls short, so the overshooting 5 is the die used
  // up.
  UseDie(game, 3, 0);
  EXPECT_EQ(game.Die1, 2);
  EXPECT_EQ(game.Die2, 0);
}

TEST(MovesLeftAfter, CountsTheOtherDiesMovesAndChangesNothing) {
  const GameState before = LookAhead(3, 5);
  GameState game = before;
  // A result of 0 means the die can be played but strands the other one: after 1 to 4, the 5 meets
  // blocks on 9 and 15.
  EXPECT_EQ(MovesLeftAfter(game, 1, 1), 0);
  // After 1 to 6 the 3 is blocked on 9 but carries the pip on 10 to 13, which makes one slot.
  EXPECT_EQ(MovesLeftAfter(game, 1, 2), 1);
  EXPECT_EQ(MovesLeftAfter(game, 10, 2), -1);  // 10 + 5 is blocked
  const GameState hit = MakeGame(1, {{1, 1}, {4, -1}}, 3, 2);
  EXPECT_EQ(MovesLeftAfter(hit, 1, 1), 1);  // the hitter on 4 goes on with the 2
  EXPECT_EQ(MovesLeftAfter(hit, 1, 2), 1);
  EXPECT_EQ(game.Board, before.Board);
  EXPECT_EQ(game.Die1, before.Die1);
  EXPECT_EQ(game.Die2, before.Die2);
}

// The look-ahead's copy is the board the turn loop leaves after the move (RemovePip, then
// AddPip with its hit), for every pip on a point of 8,000 random positions of either side:
// what the other die can then move is counted on that board.
TEST(MovesLeftAfter, CountsOnTheBoardTheRealMoveLeaves) {
  platform::FakeRandom random(2024);
  int hits = 0;
  for (int i = 0; i < 8000; ++i) {
    const int side = i % 2 == 0 ? 1 : -1;
    GameState game = MakeGame(side, {}, RollDie(random), RollDie(random));
    // Fifteen pips a side over the points and the homes, never two sides on one point.
    for (int s : {1, -1}) {
      // A draw of 24 means the side's home, lower draws the points 1 to 24. A draw that falls on a
      // point held by the other side is dropped, so player 1, placed first, gets fifteen pips and
      // player 2 often fewer.
      for (int n = 0; n < kPipsPerSide; ++n) {
        const int r = static_cast<int>(random.Next() * 25);
        const int slot = r == 24 ? (s == 1 ? Home1 : Home2) : r + 1;
        if (s * game.Board[slot] < 0) continue;
        game.Board[slot] = static_cast<int16_t>(game.Board[slot] + s);
      }
    }
    for (int16_t a = 1; a <= 24; ++a) {
      if (side * game.Board[a] <= 0) continue;
      for (int die : {1, 2}) {
        const int count = MovesLeftAfter(game, a, die);
        // A negative count means this die cannot move from here, so there is no real move to
        // compare with.
        if (count < 0) continue;
        GameState after = game;
        const uint8_t played = die == 1 ? game.Die1 : game.Die2;
        const uint8_t left = die == 1 ? game.Die2 : game.Die1;
        // The clamp keeps the lookup on the board for bear-offs, whose sum can reach 30 or -5.
        hits += game.Board[std::clamp(a + side * played, 0, 25)] == -side;
        RemovePip(after, a);
        // The target goes in unclamped, leaving AddPip to bring a bear-off back to the home slot.
        AddPip(after, 10, static_cast<int16_t>(a + side * played));
        int expected = 0;
        for (int16_t slot = 0; slot <= 27; ++slot) {
          // The played die is replaced by 0, so only the die left can count. Ownership is tested
          // here because CanMoveFrom does not look at the slot's own pips.
          expected += side * after.Board[slot] > 0 &&
                      position::CanMoveFrom(after.Board, side, left, 0, slot);
        }
        ASSERT_EQ(count, expected) << "side " << side << " from " << a << " with die " << die;
      }
    }
  }
  EXPECT_GT(hits, 1000);  // the positions had hits to look past
}

// A completed move with its target already clamped, the dice before it and the dice expected after
// it.
struct DieCase {
  int side, source, target, die1, die2;
  bool doubles;
  int die1After, die2After;
};

// The die that reaches the target exactly wins. Otherwise a die that falls short is ruled out, and
// of two that overshoot the smaller goes: 23 to 25 needs 2, so of 4 and 3 the 3 is used. Equal
// dice outside DoublesActive lose die 1 first, which makes the third and fourth moves of a double
// use one die each.
TEST(UseDie, ClearsTheDieTheMoveUsed) {
  const DieCase cases[] = {
      {1, 5, 8, 3, 4, false, 0, 4},  // the die that reaches the target
      {1, 5, 9, 3, 4, false, 3, 0},
      {1, 20, 25, 6, 5, false, 6, 0},  // exact bear-off uses the exact die
      {1, 22, 25, 6, 0, false, 0, 0},  // the one die left
      {1, 23, 25, 4, 3, false, 4, 0},  // both overshoot: the smaller
      {1, 23, 25, 3, 4, false, 0, 4},
      {1, 22, 25, 2, 5, false, 2, 0},  // one short, one over: the overshooting one
      {1, 22, 25, 5, 2, false, 0, 2},
      {1, 0, 3, 3, 5, false, 0, 5},  // bar entry from the origin
      {-1, 3, 0, 2, 5, false, 2, 0},
      {-1, 5, 0, 2, 6, false, 2, 0},
      {-1, 2, 0, 4, 3, false, 4, 0},    // both overshoot: the smaller
      {-1, 25, 22, 3, 1, false, 0, 1},  // START from the origin
      {1, 5, 9, 4, 4, true, 4, 4},      // a double's first two moves use nothing
      {1, 5, 9, 4, 4, false, 0, 4},     // its third uses die 1, its fourth die 2
      {1, 9, 13, 0, 4, false, 0, 0},
  };
  for (const DieCase& c : cases) {
    // The board is empty, so the choice can rest only on side, source, target and dice.
    GameState game = MakeGame(c.side, {}, c.die1, c.die2);
    game.DoublesActive = c.doubles;
    RecordingObserver seen;
    UseDie(game, static_cast<int16_t>(c.source), static_cast<int16_t>(c.target), &seen);
    EXPECT_EQ(game.Die1, c.die1After) << c.side << ": " << c.source << " to " << c.target;
    EXPECT_EQ(game.Die2, c.die2After) << c.side << ": " << c.source << " to " << c.target;
    // While DoublesActive holds, no die changes, and the observer must then hear nothing.
    const bool used = game.Die1 != c.die1 || game.Die2 != c.die2;
    EXPECT_EQ(seen.steps.size(), used ? 1u : 0u);
    if (used) {
      EXPECT_EQ(seen.steps[0], game.Die1 != c.die1 ? "die 1" : "die 2");
    }
  }
}

// Steps report in the order they happen: removal, hit, arrival. The removal gives the count before
// the pip leaves, the arrival the count after it lands, both without sign. The hitter replaces the
// lone pip, so the point goes from -1 to 1 rather than to 0.
TEST(MoveSteps, HitALonePipToItsOwnersBarAndReportEachStep) {
  GameState game = MakeGame(1, {{5, 1}, {8, -1}}, 3, 4);
  RecordingObserver seen;
  RemovePip(game, 5, &seen);
  AddPip(game, 14, 8, &seen);
  EXPECT_EQ(game.Board[5], 0);
  EXPECT_EQ(game.Board[8], 1);
  EXPECT_EQ(game.Board[Bar2], -1);
  EXPECT_EQ(seen.steps,
            (std::vector<std::string>{"removed 5 of 1", "hit to 26", "added 8 now 1 colour 14"}));

  GameState p2 = MakeGame(-1, {{10, -3}, {7, 1}}, 3, 4);
  seen.steps.clear();
  RemovePip(p2, 10, &seen);
  AddPip(p2, 9, 7, &seen);
  EXPECT_EQ(p2.Board[10], -2);
  EXPECT_EQ(p2.Board[7], -1);
  EXPECT_EQ(p2.Board[Bar1], 1);
  EXPECT_EQ(seen.steps,
            (std::vector<std::string>{"removed 10 of 3", "hit to -1", "added 7 now 1 colour 9"}));
}

// Target 28 must land in home 25, taking it from 3 to 4, and leave slot 28 empty. For player 2 the
// target -2 matters more, since unclamped it would put the pip on player 1's START.
TEST(MoveSteps, OwnPipsStackAndHomesTakeClampedTargets) {
  GameState game = MakeGame(1, {{22, 1}, {25, 3}, {8, 2}}, 6, 0);
  RemovePip(game, 22);
  AddPip(game, 1, 28);
  EXPECT_EQ(game.Board[25], 4);
  EXPECT_EQ(game.Board[28], 0);
  AddPip(game, 1, 8);
  EXPECT_EQ(game.Board[8], 3);
  GameState p2 = MakeGame(-1, {{3, -1}}, 5, 0);
  RemovePip(p2, 3);
  AddPip(p2, 1, -2);
  EXPECT_EQ(p2.Board[Home2], -1);
  EXPECT_EQ(p2.Board[Start1], 0);
}

// RemovePip is given the entry origin for a bar pip, and that number is also the opposing home.
// EnteringFromBar alone tells it to take the pip from the bar, so the flag has to be set before
// the call. A START pip is named by its own slot, with the flag off.
TEST(MoveSteps, BarEntriesAndStartTakeTheirPipFromTheRightSlot) {
  RecordingObserver seen;
  GameState game = MakeGame(1, {{Bar1, 2}, {Start1, 3}}, 3, 4, kAceyDeucey);
  game.EnteringFromBar = true;
  RemovePip(game, Home2, &seen);
  EXPECT_EQ(game.Board[Bar1], 1);
  EXPECT_EQ(game.Board[Home2], 0);
  game.EnteringFromBar = false;
  RemovePip(game, Start1, &seen);
  EXPECT_EQ(game.Board[Start1], 2);
  GameState p2 = MakeGame(-1, {{Bar2, -2}}, 3, 4);
  p2.EnteringFromBar = true;
  RemovePip(p2, Home1, &seen);
  EXPECT_EQ(p2.Board[Bar2], -1);
  EXPECT_EQ(p2.Board[Home1], 0);
  EXPECT_EQ(seen.steps,
            (std::vector<std::string>{"removed -1 of 2", "removed -2 of 3", "removed 26 of 2"}));
}

// Player 1 enters on 1 to 6, and a point blocks from two opposing pips up, so the lone pip on 4
// leaves a way in. The dice play no part, which lets a turn ask this before it rolls.
TEST(NoEntryPossible, OnlyWithBarPipsAndSixBlockedEntryPoints) {
  struct Case {
    const char* name;
    GameState game;
    bool expected;
  };
  const Case cases[] = {
      {"all six blocked",
       MakeGame(1, {{Bar1, 1}, {1, -2}, {2, -2}, {3, -2}, {4, -3}, {5, -2}, {6, -2}}, 1, 2), true},
      {"one lone pip",
       MakeGame(1, {{Bar1, 1}, {1, -2}, {2, -2}, {3, -2}, {4, -1}, {5, -2}, {6, -2}}, 1, 2), false},
      {"nothing on the bar",
       MakeGame(1, {{1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {6, -2}}, 1, 2), false},
      {"START pips play no part",
       MakeGame(1, {{Start1, 15}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {6, -2}}, 1, 2,
                kAceyDeucey),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoEntryPossible(c.game), c.expected) << c.name;
    EXPECT_EQ(NoEntryPossible(Mirrored(c.game)), c.expected) << c.name << ", player 2";
  }
}

TEST(GameWon, AtFifteenBorneOffEvenWithDiceLeft) {
  EXPECT_TRUE(GameWon(MakeGame(1, {{Home1, 15}}, 4, 2)));
  // Player 1 is to move here while player 2 has the fifteen, so the win is found for either side.
  EXPECT_TRUE(GameWon(MakeGame(1, {{Home2, -15}, {Home1, 3}}, 4, 2)));
  EXPECT_FALSE(GameWon(MakeGame(1, {{Home1, 14}, {Home2, -14}}, 4, 2)));

  // The fifteenth pip off with a die still unused.
  GameState game = MakeGame(1, {{23, 1}, {Home1, 14}}, 2, 5);
  // 23 + 2 reaches home exactly and uses die 1, leaving the 5. A turn therefore has to ask GameWon
  // between moves instead of waiting for the dice to run out.
  UseDie(game, 23, 25);
  RemovePip(game, 23);
  AddPip(game, 1, 25);
  EXPECT_TRUE(GameWon(game));
  EXPECT_EQ(game.Die2, 5);
}

}  // namespace

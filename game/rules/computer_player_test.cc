/*
 * Checks the computer's choices from the inside out: the race test, the candidate list and its
 * order, the weights, the whole move decision and the choice of a double. Positions are written as
 * slot and signed count, negative for player 2, followed by the two dice. Expected scores are sums
 * of the weight rows, so changing one weight shifts several of them. The decision tests also check
 * what is left in the game afterwards: the dice, the flags and the cursor.
 */
#include "game/rules/computer_player.h"

#include <gtest/gtest.h>

#include "game/rules/rules_test_support.h"

namespace {

TEST(IsRace, WhenTheSidesCanNoLongerMeet) {
  struct Case {
    const char* name;
    GameState game;
    bool race;
  };
  // The first seven cases have player 2 to move, the last three player 1. A side whose rearmost
  // pip is already on its last point, 1 or 24, is reported as not racing even though nothing is
  // ahead of it.
  const Case cases[] = {
      {"player 2 below all of player 1", MakeGame(-1, {{5, -1}, {2, -2}, {20, 3}}, 1, 2), true},
      {"a player 1 pip below player 2's rearmost", MakeGame(-1, {{5, -1}, {3, 1}}, 1, 2), false},
      {"player 1 just above", MakeGame(-1, {{5, -1}, {6, 2}}, 1, 2), true},
      {"player 2 only on point 1", MakeGame(-1, {{1, -2}, {20, 2}}, 1, 2), false},
      {"player 2 all off", MakeGame(-1, {{Home2, -15}, {20, 2}}, 1, 2), false},
      {"a pip on a bar", MakeGame(-1, {{5, -1}, {Bar1, 1}, {20, 2}}, 1, 2), false},
      {"START is not looked at", MakeGame(-1, {{5, -1}, {Start1, 15}}, 1, 2, kAceyDeucey), true},
      {"player 1 above all of player 2", MakeGame(1, {{20, 1}, {22, 1}, {5, -2}}, 1, 2), true},
      {"player 1 with a player 2 pip ahead", MakeGame(1, {{20, 1}, {21, -2}}, 1, 2), false},
      {"player 1 only on 24", MakeGame(1, {{24, 2}, {5, -2}}, 1, 2), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRace(c.game), c.race) << c.name;
}

// Player 2's last three pips in a race: one on 5, two on 2, dice 6 and 1.
GameState RaceEnd() { return MakeGame(-1, {{5, -1}, {2, -2}, {Home2, -12}, {20, 15}}, 6, 1); }

TEST(ComputerCandidates, ListDie1FirstInAscendingSourcesWithTheirScores) {
  const GameState game = RaceEnd();
  ASSERT_TRUE(IsRace(game));
  CandidateList list;
  CollectCandidates(game, list);
  ASSERT_EQ(list.size, 3);  // 2 off with the 6 is no candidate: a pip stands behind it on 5
  // In a race, 5 to -1 scores -4 + 17 + 20 + 11 = 44: inside the home board without an exact
  // bear-off, reaching home, the race bonus, and a lone pip leaving. The move 5 to 4 gets -4 - 3 +
  // 11 - 20 = -16.
  const MoveCandidate expected[] = {{5, -1, 1, 44}, {2, 1, 2, -27}, {5, 4, 2, -16}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.items[i].From, expected[i].From) << i;
    EXPECT_EQ(list.items[i].To, expected[i].To) << i;
    EXPECT_EQ(list.items[i].Die, expected[i].Die) << i;
    EXPECT_EQ(ScoreCandidate(game, list.items[i].From, list.items[i].To, true), expected[i].Score)
        << i;
  }
  // The raw target -1 is kept here; clamping it to the home is left to DecideComputerMove.
  const MoveCandidate best = ChooseComputerCandidate(game, true);
  EXPECT_EQ(best.From, 5);
  EXPECT_EQ(best.To, -1);
}

TEST(ComputerCandidates, StartIsMeasuredFromTheOrigin) {
  CandidateList list;
  // Counted from slot 27 itself, the 3 would lead to 24 instead of 22.
  CollectCandidates(MakeGame(-1, {{Start2, -15}, {21, 2}}, 4, 3, kAceyDeucey), list);
  ASSERT_EQ(list.size, 1);  // 25 - 4 is blocked
  EXPECT_EQ(list.items[0].From, Start2);
  EXPECT_EQ(list.items[0].To, 22);
  EXPECT_EQ(list.items[0].Die, 2);
}

TEST(ComputerCandidates, TiesGoToDie1AndThenToTheLowerSource) {
  // Both moves score 8: 11 for the lone pip, 3 for a source of 7 or more, less 6 for landing on an
  // empty point. Only the list order separates them.
  const MoveCandidate sameFrom =
      ChooseComputerCandidate(MakeGame(-1, {{10, -1}, {1, 2}}, 2, 3), false);
  EXPECT_EQ(sameFrom.Die, 1);
  EXPECT_EQ(sameFrom.To, 8);
  // With equal dice all four candidates score 8, so the first in the list, die 1 from 10, is kept.
  const MoveCandidate lowerFrom =
      ChooseComputerCandidate(MakeGame(-1, {{11, -1}, {10, -1}, {1, 2}}, 2, 2), false);
  EXPECT_EQ(lowerFrom.From, 10);
  EXPECT_EQ(lowerFrom.Die, 1);
}

// Of the dice in game, only whether Die2 is 0 affects the score.
struct ScoreCase {
  const char* name;
  GameState game;
  int from, to;
  bool race;
  int score;
};

TEST(ScoreCandidate, AddsEveryRowWhoseConditionHolds) {
  // The slot a raw target names is counted like a point, homes included. One pip already off adds
  // 12 + 12 to an exact bear-off, giving 59; ten pips off subtract 10, giving 25.
  const ScoreCase cases[] = {
      {"exact bear-off with one pip off", MakeGame(-1, {{4, -1}, {Home2, -1}}, 4, 3), 4, 0, false,
       59},
      {"exact bear-off with ten off", MakeGame(-1, {{4, -1}, {Home2, -10}}, 4, 3), 4, 0, false, 25},
      {"past home onto player 1's lone bar pip", MakeGame(-1, {{2, -1}, {Bar1, 1}}, 3, 5), 2, -1,
       false, 36},
      {"past home onto fifteen at START", MakeGame(-1, {{4, -1}, {Start1, 15}}, 6, 1, kAceyDeucey),
       4, -2, false, 9},
      {"breaking a point at the back, second die", MakeGame(-1, {{20, -2}}, 5, 0), 20, 15, false,
       19},
      {"breaking a point at the back, first die", MakeGame(-1, {{20, -2}}, 5, 4), 20, 15, false,
       12},
      {"breaking a point at the back in a race", MakeGame(-1, {{20, -2}}, 5, 0), 20, 15, true, 65},
      {"hitting", MakeGame(-1, {{13, -3}, {9, 1}}, 4, 2), 13, 9, false, 29},
      {"covering a lone pip", MakeGame(-1, {{13, -3}, {9, -1}}, 4, 2), 13, 9, false, 41},
      {"onto a stack of three", MakeGame(-1, {{13, -3}, {9, -3}}, 4, 2), 13, 9, false, 14},
      {"inside the home board", MakeGame(-1, {{6, -2}}, 3, 2), 6, 3, false, -33},
      {"inside the home board in a race", MakeGame(-1, {{6, -2}}, 3, 2), 6, 3, true, -27},
      {"bringing a pip on from START", MakeGame(-1, {{Start2, -15}}, 4, 2, kAceyDeucey), Start2, 21,
       false, 38},
  };
  for (const ScoreCase& c : cases) {
    EXPECT_EQ(
        ScoreCandidate(c.game, static_cast<int16_t>(c.from), static_cast<int16_t>(c.to), c.race),
        c.score)
        << c.name;
  }
}

TEST(DecideComputerMove, PlaysTheBestCandidateAndUsesItsDie) {
  GameState game = RaceEnd();
  int16_t from = 0, to = 0;
  ASSERT_TRUE(DecideComputerMove(game, from, to));
  EXPECT_EQ(from, 5);
  // The chosen target -1 comes back as 0. The 6 is the die used because it overshoots the home,
  // while the 1 would only reach 4.
  EXPECT_EQ(to, 0);
  EXPECT_EQ(game.Die1, 0);
  EXPECT_EQ(game.Die2, 1);
  EXPECT_FALSE(game.EnteringFromBar);
}

TEST(DecideComputerMove, EntersFromTheBarWithDie1WheneverItsPointIsOpen) {
  struct Case {
    const char* name;
    GameState game;
    int to, die1After, die2After;
  };
  // The entry point is 25 minus the die: a 3 leads to 22, and when two opposing pips hold that
  // point the 5 leads to 20.
  const Case cases[] = {
      {"die 1 open", MakeGame(-1, {{Bar2, -1}, {10, -3}, {9, 1}}, 3, 5), 22, 0, 5},
      {"die 1 blocked", MakeGame(-1, {{Bar2, -1}, {22, 2}, {10, -3}, {9, 1}}, 3, 5), 20, 3, 0},
  };
  for (const Case& c : cases) {
    GameState game = c.game;
    int16_t from = 0, to = 0;
    ASSERT_TRUE(DecideComputerMove(game, from, to)) << c.name;
    EXPECT_TRUE(game.EnteringFromBar) << c.name;
    // The source is reported as 25, not as the bar slot; RemovePip finds the bar from it through
    // EnteringFromBar.
    EXPECT_EQ(from, Home1) << c.name;
    EXPECT_EQ(to, c.to) << c.name;
    EXPECT_EQ(game.Die1, c.die1After) << c.name;
    EXPECT_EQ(game.Die2, c.die2After) << c.name;
  }
}

TEST(DecideComputerMove, NoValidMoveEndsTheDouble) {
  // The only pip stands on 10, and both 7 and 8 are held by two opposing pips.
  GameState game = MakeGame(-1, {{10, -1}, {7, 2}, {8, 2}}, 3, 2);
  game.DoublesActive = true;
  int16_t from = 0, to = 0;
  EXPECT_FALSE(DecideComputerMove(game, from, to));
  EXPECT_FALSE(game.DoublesActive);
  // The failure returns before UseDie, so both dice keep their values.
  EXPECT_EQ(game.Die1, 3);
  EXPECT_EQ(game.Die2, 2);
}

TEST(ComputerDoubles, FromTheBarTheHighestValueThatEnters) {
  // Points 19 and 20 block a 6 and a 5. The values 1 to 4 all score 4, and the tie goes to the
  // highest.
  GameState game = MakeGame(-1, {{Bar2, -1}, {19, 2}, {20, 3}}, 1, 2, kAceyDeucey);
  EXPECT_EQ(DoublesScore(game, 4), 4);
  EXPECT_EQ(DoublesScore(game, 5), 0);
  EXPECT_EQ(ChooseComputerDoubles(game), 4);
  EXPECT_EQ(game.Die1, 4);
  EXPECT_EQ(game.Die2, 4);
  EXPECT_EQ(game.Player2.Cursor, kNoDestination);  // where the test of the 6 left it
}

TEST(ComputerDoubles, OtherwiseTheMostPipsThatCanMoveTheHigherValueOnATie) {
  // Three pips on 10 and two on 4; player 1 holds 7, so a 3 moves only the two.
  GameState game = MakeGame(-1, {{10, -3}, {4, -2}, {Home2, -10}, {7, 2}}, 1, 2, kAceyDeucey);
  // Indexed by die value, with entry 0 as padding. A 1 or 2 moves all five pips; from 4 upwards
  // the pips on 4 cannot bear off while three stand on 10, so only those three count.
  const int expected[7] = {0, 5, 5, 2, 3, 3, 3};
  for (uint8_t v = 1; v <= 6; ++v) EXPECT_EQ(DoublesScore(game, v), expected[v]) << int{v};
  EXPECT_EQ(ChooseComputerDoubles(game), 2);
  EXPECT_EQ(game.Die1, 2);
  EXPECT_EQ(game.Die2, 2);
}

TEST(ComputerDoubles, StartPipsDoNotCount) {
  GameState game = MakeGame(-1, {{Start2, -14}, {3, -1}}, 1, 2, kAceyDeucey);
  // The 1 counts the lone pip on 3 and none of the fourteen on START.
  EXPECT_EQ(DoublesScore(game, 1), 1);
  EXPECT_EQ(DoublesScore(game, 6), 0);
}

}  // namespace

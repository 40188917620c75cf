#include "game/play/turn_loop.h"

#include <gtest/gtest.h>

#include "game/rules/board_setup.h"
#include "game/rules/computer_player.h"
#include "game/play/turn_test_support.h"

namespace {

using Mode = TurnFixture::Mode;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// How far player 1's pips have come: START counts 0, a point its number, the home 25 (the bar
// is where the pip was hit from, which these tests avoid).
int Player1Progress(const GameState& game) {
  int sum = 0;
  for (int slot = 1; slot <= 25; ++slot) {
    if (game.Board[slot] > 0) sum += slot * game.Board[slot];
  }
  return sum;
}

class RollForStartTest : public testing::Test {
 protected:
  explicit RollForStartTest(Mode mode = Mode::kLocal) : f(mode) {
    StartingPosition(kBackgammon, f.game.Board);
    f.board.DrawBoardFrame();
    f.Player1Presses(kEnter, f.Shows(23, " ROLL For Start <ENTER> "));
  }
  TurnFixture f;
  bool turnOver = false;
};

TEST_F(RollForStartTest, ATieIsRolledAgainAndTheHigherDieMovesFirst) {
  f.StartRoll(4, 4);
  f.StartRoll(5, 2);
  RollForStart(f.play, turnOver);
  EXPECT_TRUE(f.dice.faces.empty());  // both passes were rolled, with their tumbling
  EXPECT_EQ(f.game.Die1, 5);
  EXPECT_EQ(f.game.Die2, 2);
  EXPECT_EQ(f.game.SideToMove, 1);
  EXPECT_FALSE(turnOver);
  EXPECT_TRUE(f.game.FirstRollPending);
  EXPECT_EQ(f.Char(47, 22), '5');
  EXPECT_EQ(f.Attr(47, 22), Attr(10));
  EXPECT_EQ(f.Char(57, 22), '2');
  EXPECT_EQ(f.Attr(57, 22), Attr(9));
  EXPECT_EQ(f.Row(23, 1, 40), std::string(40, ' '));
  EXPECT_EQ(f.Row(24, 1, 39), std::string(39, ' '));  // no F5 hint in local mode
}

class RemoteRollForStartTest : public RollForStartTest {
 protected:
  RemoteRollForStartTest() : RollForStartTest(Mode::kRemote) {}
};

TEST_F(RemoteRollForStartTest, Player2WinningTheRollMovesFirstAndPlayer1IsSkipped) {
  std::string hint;
  f.SysopPresses("x", [&] {  // looks at the local screen while the caller is asked
    hint = f.Row(24, 1, 39);
    return false;
  });
  f.StartRoll(2, 6);
  RollForStart(f.play, turnOver);
  EXPECT_EQ(hint, " SysOp .. Press [F5] to Join Game..... ");
  EXPECT_EQ(f.Line().sent.find("Press [F5]"), std::string::npos);
  EXPECT_NE(f.Line().sent.find(" COMPUTER will Move First"), std::string::npos);
  EXPECT_TRUE(turnOver);
  EXPECT_EQ(f.game.SideToMove, -1);
  EXPECT_EQ(f.Row(24, 1, 39), std::string(39, ' '));
}

TEST_F(RemoteRollForStartTest, TheSysopJoinsWithF5) {
  f.SysopPresses(kF5, f.Shows(23, " ROLL For Start <ENTER> "));
  f.callerKeys = GatedKeys();
  f.Player1Presses(kEnter, [this] { return f.door.SysopJoin; });
  f.StartRoll(6, 1);
  RollForStart(f.play, turnOver);
  EXPECT_EQ(f.game.Player2.Name, "Jack Sysop");
  EXPECT_FALSE(f.door.SysopJoin);
  EXPECT_EQ(f.Row(24, 1, 37), " Jack Sysop ONLINE AND PLAYING LOCAL ");
  EXPECT_NE(f.Line().sent.find(" Jack Sysop ONLINE AND PLAYING LOCAL \a\a"), std::string::npos);
  EXPECT_EQ(f.Row(6, 3, 12), "Jack Sysop");
  EXPECT_EQ(f.Attr(3, 6), Attr(9));
  EXPECT_NE(f.Line().sent.find(" John Doe will Move First"), std::string::npos);
}

// The first mover's name replaces the whole roll prompt, also a name shorter than it: the
// caller's screen, drawn from the bytes the caller had when the message stood, shows no tail
// of " ROLL For Start <ENTER> " after it.
TEST_F(RemoteRollForStartTest, AShortNameLeavesNoTailOfThePrompt) {
  f.game.Player1.Name = "Bob ";
  f.game.Player2.Name = "Al";
  for (const auto& [dice, message] : {std::pair{std::pair{6, 1}, " Bob  will Move First"},
                                      std::pair{std::pair{1, 6}, " Al will Move First"}}) {
    SCOPED_TRACE(message);
    f.Line().sent.clear();
    f.callerKeys = GatedKeys();
    f.Player1Presses(kEnter, f.Shows(23, " ROLL For Start <ENTER> "));
    f.game.Die1 = f.game.Die2 = 0;
    f.StartRoll(dice.first, dice.second);
    RollForStart(f.play, turnOver);
    const std::string& sent = f.Line().sent;
    const size_t shown = sent.find(message);
    ASSERT_NE(shown, std::string::npos);
    platform::VideoMemory video;
    platform::FakeSpeaker speaker;
    platform::TextConsole console{video, speaker};
    AnsiScreen callersScreen{console, speaker, f.fake.clock};
    for (size_t i = 0; i < shown + std::string(message).size(); ++i) {
      callersScreen.PutChar(static_cast<uint8_t>(sent[i]));
    }
    std::string row;
    for (int column = 1; column <= 24; ++column)
      row.push_back(static_cast<char>(video.Char(column, 23)));
    EXPECT_EQ(row, std::string(message) + std::string(24 - std::string(message).size(), ' '));
  }
}

TEST_F(RollForStartTest, AnAceyDeuceyOneTwoIsNamed) {
  f.game.Variant = kAceyDeucey;
  f.StartRoll(2, 1);
  RollForStart(f.play, turnOver);
  EXPECT_EQ(f.Row(22, 31, 43), " Acey-Deucey ");
}

TEST(PickDoublesTest, UpRaisesDownLowersBothWrapping) {
  TurnFixture f;
  f.game.SideToMove = 1;
  f.Player1Presses(kPcLeft, f.Anywhere("To Pick Your Doubles =>"));
  f.Player1Presses(kPcLeft);
  f.Player1Presses("8");  // the keypad's up
  f.Player1Presses(kPcRight);
  f.Player1Presses(kEnter);
  PickDoubles(f.play);
  EXPECT_EQ(f.game.Die1, 2);  // 6, 1, 2, 3, 2
  EXPECT_EQ(f.game.Die2, 2);
  EXPECT_EQ(f.Char(47, 22), '2');
  EXPECT_EQ(f.Row(22, 12, 44), std::string(33, ' '));
}

// From the bar the highest value that enters is taken.
TEST(ComputerPicksDoublesTest, FromTheBarTheHighestEnteringValue) {
  TurnFixture f;
  f.game.SideToMove = -1;
  f.game.Board[Bar2] = -1;
  f.game.Board[10] = -14;
  for (int p : {24, 23, 22, 20, 19}) f.game.Board[p] = 2;  // only 21 (a 4) and 25-6 shut
  f.game.Board[1] = 5;
  GameState copy = f.game;
  ComputerPicksDoubles(f.play);
  EXPECT_EQ(f.game.Die1, 4);
  EXPECT_EQ(f.game.Die2, 4);
  EXPECT_EQ(ChooseComputerDoubles(copy), 4);
  EXPECT_EQ(f.Char(57, 22), '4');
  EXPECT_NE(f.fake.clock.pauses.end(),
            std::find(f.fake.clock.pauses.begin(), f.fake.clock.pauses.end(), 800));
}

class PlayGameTest : public testing::Test {
 protected:
  explicit PlayGameTest(Mode mode = Mode::kLocal) : f(mode) { f.door.TimeLimit = 600; }
  TurnFixture f;
};

// A backgammon game near its end from "Board.Dat": the caller bears off the last pip.
TEST_F(PlayGameTest, TheLastPipBorneOffInPlayer1sTurnEndsTheGameThere) {
  f.WriteFile("Board.Dat", "24 1\r\n25 14\r\n13 -15\r\n");
  f.StartRoll(5, 2);
  f.AutoPlay(1);
  f.endScreens.playAgain = {false};
  PlayGame(f.play);
  EXPECT_EQ(f.endScreens.calls, std::vector<std::string>{"win"});
  EXPECT_EQ(f.game.Board[Home1], 15);
  EXPECT_EQ(f.game.Board[13], -15);  // player 2 never moved
  EXPECT_TRUE(f.game.LeaveGame);
}

TEST_F(PlayGameTest, TheLastPipBorneOffInPlayer2sTurnEndsTheGameThere) {
  f.WriteFile("Board.Dat", "12 15\r\n1 -1\r\n0 -14\r\n");
  f.StartRoll(2, 5);
  f.AutoPlay(1);
  f.endScreens.playAgain = {false};
  PlayGame(f.play);
  EXPECT_EQ(f.endScreens.calls, std::vector<std::string>{"lose"});
  EXPECT_EQ(f.game.Board[Home2], -15);
  EXPECT_EQ(f.game.Board[12], 15);  // player 1 never had a turn
}

// The answer Yes starts the next game on a board set up again, with a new roll for start.
TEST_F(PlayGameTest, AfterYesTheNextGameStartsOnAFreshBoard) {
  f.WriteFile("Board.Dat", "24 1\r\n25 14\r\n13 -15\r\n");
  f.StartRoll(5, 2);
  f.StartRoll(6, 3);
  f.AutoPlay(1);
  f.endScreens.playAgain = {true, false};
  PlayGame(f.play);
  EXPECT_EQ(f.endScreens.calls, (std::vector<std::string>{"win", "win"}));
  EXPECT_TRUE(f.dice.faces.empty());
}

// A double is four moves of its value.
TEST_F(PlayGameTest, ADoubleGivesFourMoves) {
  f.WriteFile("Board.Dat", "1 15\r\n13 -15\r\n");
  f.StartRoll(2, 5);  // the computer plays 2 and 5 from 13
  f.NextRoll(2, 2);
  f.AutoPlay(1);
  f.stopWhen = [this] { return f.game.SideToMove == -1 && f.game.Board[3] > 0; };
  PlayGame(f.play);
  EXPECT_EQ(f.game.Board[1], 11);
  EXPECT_EQ(f.game.Board[3], 4);
  EXPECT_TRUE(f.endScreens.calls.empty());
}

// A side on the bar facing six shut points does not roll: the message, a beep for the caller,
// and the turn passes without the menu.
class RemotePlayGameTest : public PlayGameTest {
 protected:
  RemotePlayGameTest() : PlayGameTest(Mode::kRemote) {}
};

TEST_F(RemotePlayGameTest, NoValidRollFromTheBar) {
  f.WriteFile("Board.Dat",
              "-1 1\r\n25 14\r\n1 -2\r\n2 -2\r\n3 -2\r\n4 -2\r\n5 -2\r\n6 -2\r\n0 -3\r\n");
  f.StartRoll(5, 2);
  f.AutoPlay(1);
  f.endScreens.playAgain = {false};
  PlayGame(f.play);
  const std::string& sent = f.Line().sent;
  const size_t noRoll = sent.find(" NO Valid Rolls      ");
  ASSERT_NE(noRoll, std::string::npos);
  EXPECT_EQ(sent.compare(noRoll + 21, 1, "\a"), 0);
  EXPECT_LT(noRoll, sent.find(" Selection? =>"));
  EXPECT_EQ(f.endScreens.calls.size(), 1u);
}

// Acey-deucey's 1-2 (here the starting roll): the 1 and the 2, then a double of the mover's
// choice four times, " ROLL AGAIN <ENTER> ", and a fresh roll.
TEST_F(PlayGameTest, TheAceyDeuceyBonusWithTheChosenDoubleAndTheRollAgain) {
  f.game.Variant = kAceyDeucey;
  f.StartRoll(2, 1);
  for (int i = 0; i < 3; ++i) f.Player1Presses(kPcLeft, f.Anywhere("To Pick Your Doubles =>"));
  f.Player1Presses(kEnter, [this] { return f.game.Die1 == 3; });
  bool rollAgainShown = false;
  f.Player1Presses(kEnter, [&] {
    rollAgainShown = f.Row(23, 1, 20) == " ROLL AGAIN <ENTER> ";
    return rollAgainShown;
  });
  f.NextRoll(4, 5);
  f.AutoPlay(1);
  f.stopWhen = [this] { return f.game.SideToMove == -1 && f.game.Board[Start1] < 15; };
  PlayGame(f.play);
  EXPECT_TRUE(rollAgainShown);
  EXPECT_TRUE(f.dice.faces.empty());
  EXPECT_EQ(Player1Progress(f.game), 1 + 2 + 4 * 3 + 4 + 5);
  EXPECT_EQ(f.game.Board[Start2], -15);
}

// The computer's 1-2 in acey-deucey: it chooses its double and rolls again at once.
TEST_F(RemotePlayGameTest, TheComputerRollsAgainAfterItsBonus) {
  f.game.Variant = kAceyDeucey;
  f.StartRoll(1, 2);
  f.NextRoll(6, 5);
  f.AutoPlay(1);
  // Once the computer has moved and player 1 is to play.
  f.stopWhen = [this] {
    return f.game.SideToMove == 1 && f.game.Board[Start2] > -15 && f.game.Board[Start2] < 0;
  };
  PlayGame(f.play);
  const std::string& sent = f.Line().sent;
  EXPECT_NE(sent.find("Selecting Doubles...."), std::string::npos);
  EXPECT_NE(sent.find(" ROLLING AGAIN "), std::string::npos);
  EXPECT_TRUE(f.dice.faces.empty());
}

// A resignation answered Yes: the fresh board is played on at once, player 1 to roll, with no
// roll for start.
TEST_F(RemotePlayGameTest, AfterAResignationTheFreshBoardIsPlayedOn) {
  f.StartRoll(2, 5);  // the computer plays the starting roll
  f.Player1Presses("Q", f.Shows(23, " Selection? =>"));
  f.endScreens.playAgain = {true};
  f.NextRoll(6, 4);  // player 1's first roll on the fresh board
  f.NextRoll(3, 1);  // then the computer's
  f.AutoPlay(1);
  BoardCounts fresh;
  StartingPosition(kBackgammon, fresh);
  bool freshAtMenu = false;
  f.stopWhen = [&] {
    if (f.endScreens.calls.size() == 1 && f.Row(23).rfind(" Selection? =>", 0) == 0) {
      freshAtMenu = freshAtMenu || f.game.Board == fresh;
    }
    return f.dice.faces.empty() && f.game.SideToMove == 1;
  };
  PlayGame(f.play);
  EXPECT_TRUE(freshAtMenu);
  EXPECT_EQ(Count(f.Line().sent, " ROLL For Start <ENTER> "), 1u);
  EXPECT_TRUE(f.dice.faces.empty());
}

}  // namespace

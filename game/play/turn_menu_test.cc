#include "game/play/turn_menu.h"

#include <gtest/gtest.h>

#include "game/rules/board_setup.h"
#include "game/play/turn_test_support.h"

namespace {

using Mode = TurnFixture::Mode;

class TurnMenuTest : public testing::Test {
 protected:
  explicit TurnMenuTest(Mode mode = Mode::kLocal) : f(mode) {
    StartingPosition(kBackgammon, f.game.Board);
    f.board.DrawBoardFrame();
    f.board.DrawAllPips(f.game.Player1.Color, f.game.Player2.Color);
    f.game.SideToMove = 1;
  }
  KeyGate AtMenu() { return f.Shows(23, " Selection? =>"); }
  TurnFixture f;
};

TEST_F(TurnMenuTest, TheFirstMoverPlaysTheRollForStartWithoutAMenu) {
  f.game.FirstRollPending = true;
  f.game.Die1 = 5;
  f.game.Die2 = 2;
  f.game.SideToMove = -1;
  TurnMenu(f.play);
  EXPECT_FALSE(f.game.FirstRollPending);
  EXPECT_EQ(f.game.Die1, 5);
  EXPECT_EQ(f.game.Die2, 2);
  EXPECT_EQ(f.Row(20, 1, 20), std::string(20, ' '));
  // The marker moved to player 2 all the same.
  EXPECT_NE(f.Attr(3, 5), Attr(15, 0));
  EXPECT_EQ(f.Attr(3, 16), Attr(15, 0));
  EXPECT_EQ(f.Row(5, 3, 10), "Player 2");
}

TEST_F(TurnMenuTest, AgainstTheComputerTheMenuHasNoMessageItem) {
  // The menu as the caller sees it while the key is awaited.
  std::string seen[5];
  uint8_t attrs[5] = {};
  f.Player1Presses("R", [&] {
    for (int r = 19; r <= 23; ++r) {
      seen[r - 19] = f.Row(r, 1, r == 19 ? 22 : 42);
      attrs[r - 19] = f.Attr(2, r);
    }
    return f.Row(23).rfind(" Selection? =>", 0) == 0;
  });
  f.NextRoll(4, 2);
  TurnMenu(f.play);
  EXPECT_EQ(seen[0], std::string(22, ' '));
  EXPECT_EQ(seen[1], " [R] Roll Dice     " + std::string(23, ' '));
  EXPECT_EQ(seen[2], " [F] Fresh Screen                         ");
  EXPECT_EQ(seen[3], " [Q] Quit (Resign/Forfeit)                ");
  EXPECT_EQ(seen[4].substr(0, 14), " Selection? =>");
  EXPECT_EQ(attrs[1], Attr(15));
  EXPECT_EQ(attrs[2], Attr(13));
  EXPECT_EQ(attrs[3], Attr(12));
  EXPECT_EQ(attrs[4], Attr(14));
  EXPECT_EQ(f.game.Die1, 4);
  EXPECT_EQ(f.game.Die2, 2);
  // The menu is gone once the dice are rolled.
  for (int r = 20; r <= 22; ++r) EXPECT_EQ(f.Row(r, 1, 28), std::string(28, ' ')) << r;
  EXPECT_EQ(f.Row(23, 1, 18), std::string(18, ' '));
  EXPECT_EQ(f.Row(2, 2, 18), " 60 Minutes Left.");
}

TEST_F(TurnMenuTest, EnterSpaceAndRRollTheDice) {
  for (const char* key : {"\r", " ", "r", "R"}) {
    TurnFixture g;
    g.game.Board[1] = 2;
    g.Player1Presses(key, g.Shows(23, " Selection? =>"));
    g.NextRoll(6, 1);
    TurnMenu(g.play);
    EXPECT_EQ(g.game.Die1, 6) << key;
    EXPECT_EQ(g.game.Die2, 1) << key;
    EXPECT_TRUE(g.keyboard.keys.Empty());
  }
}

TEST_F(TurnMenuTest, EIsNotAcceptedAgainstTheComputer) {
  f.Player1Presses("E", AtMenu());
  f.Player1Presses("R", AtMenu());
  f.NextRoll(2, 3);
  TurnMenu(f.play);
  EXPECT_FALSE(f.ScreenShows("Enter Your Message"));
  EXPECT_EQ(f.game.Die1, 2);
}

TEST_F(TurnMenuTest, FreshScreenRedrawsTheBoardAndAsksAgainWithTheSameSide) {
  f.game.Board[13] = -3;  // not on the screen yet
  f.Player1Presses("F", AtMenu());
  f.Player1Presses("R", AtMenu());
  f.NextRoll(5, 5);
  TurnMenu(f.play);
  EXPECT_EQ(f.Char(74, 18), 220);  // point 13's pips are drawn now
  EXPECT_EQ(f.game.SideToMove, 1);
  EXPECT_NE(f.Attr(3, 16), Attr(15, 0));
  EXPECT_EQ(f.game.Die1, 5);
  EXPECT_EQ(f.Row(22, 31, 44), "   DOUBLES    ");
}

TEST_F(TurnMenuTest, TheComputerRollsAtOnce) {
  f.game.SideToMove = -1;
  f.NextRoll(3, 1);
  TurnMenu(f.play);
  EXPECT_EQ(f.game.Die1, 3);
  EXPECT_EQ(f.game.Die2, 1);
  EXPECT_FALSE(f.ScreenShows("Selection?"));
}

TEST_F(TurnMenuTest, AResignationIsRecordedAndYesGivesAFreshBoard) {
  f.game.Board[1] = 0;
  f.game.Board[Home1] = 2;
  f.Player1Presses("Q", AtMenu());
  f.endScreens.playAgain = {true};
  TurnMenu(f.play);
  EXPECT_EQ(f.endScreens.calls, std::vector<std::string>{"lose"});
  EXPECT_TRUE(f.game.GameOver);
  EXPECT_FALSE(f.game.LeaveGame);
  BoardCounts fresh;
  StartingPosition(kBackgammon, fresh);
  EXPECT_EQ(f.game.Board, fresh);
  EXPECT_EQ(f.Char(30, 4), 223);  // and drawn
}

TEST_F(TurnMenuTest, AResignationAnsweredNoLeavesTheGame) {
  f.Player1Presses("q", AtMenu());
  f.endScreens.playAgain = {false};
  TurnMenu(f.play);
  EXPECT_EQ(f.endScreens.calls, std::vector<std::string>{"lose"});
  EXPECT_TRUE(f.game.GameOver);
  EXPECT_TRUE(f.game.LeaveGame);
}

// The exempt name anywhere in the caller's name, or a game against the sysop: the game ends
// without a loss recorded and without the play-again question.
TEST_F(TurnMenuTest, UnrecordedResignations) {
  struct Case {
    const char* caller;
    bool againstSysop;
    const char* exempt;
    bool recorded;
  } cases[] = {
      {"Zed Quarrow", false, "Zed Quarrow", false},
      {"Mr Zed Quarrow Jr", false, "Zed Quarrow", false},
      {"Zed Quarro", false, "Zed Quarrow", true},
      {"Ann Lee", false, "Ann", false},
      {"Ann Lee", false, "", true},  // an empty setting exempts nobody
      {"Ann Lee", true, "Zed Quarrow", false},
  };
  for (const Case& c : cases) {
    TurnFixture g;
    g.game.Player1.Name = c.caller;
    g.play.ExemptName = c.exempt;
    if (c.againstSysop) g.SysopIsPlayer2();
    g.Player1Presses("Q", g.Shows(23, " Selection? =>"));
    TurnMenu(g.play);
    EXPECT_TRUE(g.game.GameOver) << c.caller;
    EXPECT_EQ(g.game.LeaveGame, !c.recorded) << c.caller;
    EXPECT_EQ(g.endScreens.calls.size(), c.recorded ? 1u : 0u) << c.caller << "/" << c.exempt;
  }
}

TEST(ExemptNameTest, IsASubstringTestWithCaseCounting) {
  EXPECT_TRUE(ExemptFromResignation("Zed Quarrow", "Zed Quarrow"));
  EXPECT_FALSE(ExemptFromResignation("zed quarrow", "Zed Quarrow"));
  EXPECT_FALSE(ExemptFromResignation("Zed", "Zed Quarrow"));
  EXPECT_FALSE(ExemptFromResignation("Anyone", ""));
}

class SysopGameMenuTest : public TurnMenuTest {
 protected:
  SysopGameMenuTest() : TurnMenuTest(Mode::kRemote) { f.SysopIsPlayer2(); }
};

TEST_F(SysopGameMenuTest, BothPlayersHaveTheMessageItemTheSysopsMenuIsLocal) {
  f.Player1Presses("R", AtMenu());
  f.NextRoll(4, 1);
  TurnMenu(f.play);
  EXPECT_NE(f.Line().sent.find(" [E] Enter Message "), std::string::npos);

  f.Line().sent.clear();
  f.game.SideToMove = -1;
  bool shown = false;
  f.SysopPresses("R", [&] {
    shown = f.Row(19, 1, 19) == " [E] Enter Message " && f.Row(20, 1, 14) == " [R] Roll Dice";
    return f.Row(23).rfind(" Selection? =>", 0) == 0;
  });
  f.NextRoll(6, 2);
  TurnMenu(f.play);
  EXPECT_TRUE(shown);
  EXPECT_EQ(f.game.Die1, 6);
  EXPECT_EQ(f.Line().sent.find("Roll Dice"), std::string::npos);
  EXPECT_EQ(f.Row(19, 1, 22), std::string(22, ' '));
}

// The message: Backspace takes back a character, Enter ends it, and it is seen on both
// screens; then the menu asks again.
TEST_F(SysopGameMenuTest, TheCallerTypesAMessage) {
  f.Player1Presses("e", AtMenu());
  f.Player1Presses("Hi", f.Shows(22, " Enter Your Message."));
  f.Player1Presses("\b");
  f.Player1Presses("o!");
  f.Player1Presses("\r");
  f.Player1Presses("R", AtMenu());
  f.NextRoll(2, 2);
  TurnMenu(f.play);
  EXPECT_EQ(f.Row(24, 1, 5), " Ho! ");
  EXPECT_NE(f.Line().sent.find("Hi\b \bo!\r"), std::string::npos);
  EXPECT_EQ(f.game.Die1, 2);
}

// A UTF-8 caller types letters of the PC's set and box drawing: the message holds their code
// page 437 bytes, on the sysop's screen as such, and is echoed to the caller in UTF-8; a
// character the set lacks (the euro) and an arrow key add nothing.
TEST_F(SysopGameMenuTest, AUtf8CallersMessageArrivesInCodePage437) {
  f.door.SetUtf8Caller(true);
  f.Player1Presses("e", AtMenu());
  f.Player1Presses("caf\xc3\xa9 \xe2\x95\x94\xe2\x82\xac\x1b[D\xc3\xb1\r",
                   f.Shows(22, " Enter Your Message."));
  f.Player1Presses("R", AtMenu());
  f.NextRoll(2, 2);
  TurnMenu(f.play);
  EXPECT_EQ(f.Row(24, 1, 9), " caf\x82 \xc9\xa4 ");
  EXPECT_NE(f.Line().sent.find("café ╔ñ\r"), std::string::npos);
  EXPECT_EQ(f.game.Die1, 2);
}

// The sysop asks for a chat while the caller types: the entry ends, and the chat runs once the
// caller answers the menu again; the board comes back after it and the menu asks anew.
TEST_F(SysopGameMenuTest, AChatRequestEndsTheMessageAndRunsAtTheNextMenuKey) {
  f.Player1Presses("E", AtMenu());
  f.Player1Presses("Hi", f.Shows(22, " Enter Your Message."));
  f.SysopPresses(std::string("\0;", 2), f.Shows(24, " Hi"));
  f.Player1Presses("R", [this] { return f.door.ChatRequested && AtMenu()(); });
  f.SysopPresses("\x1b", f.Anywhere("The SySop Wants To Chat"));
  f.Player1Presses("R", [this] { return !f.door.ChatRequested && AtMenu()(); });
  f.NextRoll(5, 3);
  TurnMenu(f.play);
  EXPECT_NE(f.Line().sent.find("The SySop Wants To Chat"), std::string::npos);
  EXPECT_FALSE(f.door.ChatRequested);
  EXPECT_EQ(f.game.Die1, 5);
  EXPECT_EQ(f.Row(1, 30, 48), "B A C K G A M M O N");  // the board drawn again
  EXPECT_TRUE(f.keyboard.keys.Empty());
  EXPECT_TRUE(f.callerKeys.Empty());
}

TEST_F(SysopGameMenuTest, AMessageEndsByItselfAtSeventySixCharacters) {
  f.Player1Presses("E", AtMenu());
  f.Player1Presses(std::string(76, 'x'), f.Shows(22, " Enter Your Message."));
  f.Player1Presses("R", AtMenu());
  f.NextRoll(1, 3);
  TurnMenu(f.play);
  EXPECT_EQ(f.Row(24, 2, 78), std::string(76, 'x') + " ");
  EXPECT_EQ(f.game.Die1, 1);
}

// A burst far longer than the receive ring: typed and taken back two thousand times, then
// the message. Only if every byte arrives, in order, is the message the one meant.
TEST_F(SysopGameMenuTest, ABurstIntoTheMessageEntryArrivesWhole) {
  f.Player1Presses("E", AtMenu());
  std::string burst;
  for (int i = 0; i < 2000; ++i) burst += "x\b";
  burst += "Hello\r";
  // The whole burst reaches the line at once, as a paste does.
  bool pasted = false;
  const KeyGate entry = f.Shows(22, " Enter Your Message.");
  f.Line().onPoll = [this, &pasted, &burst, entry, poll = f.Line().onPoll] {
    if (!pasted && entry()) {
      f.Line().Type(burst);
      pasted = true;
    }
    poll();
  };
  f.Player1Presses("R", [this, &pasted] { return pasted && AtMenu()(); });
  f.NextRoll(2, 5);
  TurnMenu(f.play);
  EXPECT_EQ(f.Row(24, 1, 8), " Hello  ");
  EXPECT_EQ(f.game.Die1, 2);
}

TEST_F(SysopGameMenuTest, TheSysopsResignationIsNotRecorded) {
  f.game.SideToMove = -1;
  f.SysopPlays("Q");
  TurnMenu(f.play);
  EXPECT_TRUE(f.game.GameOver);
  EXPECT_TRUE(f.game.LeaveGame);
  EXPECT_TRUE(f.endScreens.calls.empty());
}

}  // namespace

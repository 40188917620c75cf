// Whole games as the main menu starts them, on the fake platform with the virtual clock: the
// colour choice, the roll for start, the turns, the end screen with the rankings file, and the
// play-again question.
#include <gtest/gtest.h>

#include "game/play/turn_loop.h"
#include "game/shell/choose_colors.h"
#include "game/shell/game_entry_points.h"
#include "game/shell/game_test_support.h"
#include "game/shell/rankings_file.h"

namespace {

using Mode = GameFixture::Mode;

std::string Pad(std::string_view text, size_t width) {
  return std::string(width - text.size(), ' ') + std::string(text);
}
std::string RankingLine(std::string_view percent, int won, int lost, std::string_view name,
                        bool first = false) {
  return Pad(percent, 6) + Pad(std::to_string(won), 15) + Pad(std::to_string(lost), 15) +
         (first ? " " : "") + Pad(name, 25) + "\r\n";
}

// The caller's last pip on 24 with the rest borne off; player 2's fifteen as the case says.
const char* const kWinWorth1 = "24 1\r\n25 14\r\n13 -14\r\n0 -1\r\n";
const char* const kWinWorth2 = "24 1\r\n25 14\r\n13 -15\r\n";
const char* const kWinWorth3 = "24 1\r\n25 14\r\n13 -14\r\n20 -1\r\n";
// Player 2's last pip on 1; the caller far from home.
const char* const kPlayer2Wins = "12 15\r\n1 -1\r\n0 -14\r\n";

class GameScenarioTest : public testing::Test {
 protected:
  explicit GameScenarioTest(Mode mode = Mode::kLocal) : f(mode) {
    f.door.TimeLimit = 600;
    f.game.SideToMove = 1;
  }
  // B from the main menu: the colour choice, then the games.
  void Backgammon() {
    f.game.Variant = kBackgammon;
    ChooseColors(f.context);
    if (f.door.Online() && !f.door.Aborted) PlayGame(f.context);
  }
  GameFixture f;
};

// The caller takes the first colour, rolls, bears off the last pip with the starting roll,
// sees the blue box and declines another game; the caller's first line is in the file.
TEST_F(GameScenarioTest, ABackgammonGameAgainstTheComputerToTheEndScreen) {
  f.WriteFile("Board.Dat", kWinWorth1);
  f.Player1Presses(kEnter, f.Shows(13, " Press <ENTER> when Done...."));
  f.StartRoll(3, 3);
  f.StartRoll(6, 1);
  std::string box;
  f.Player1Presses("N", [&] {
    box = f.Row(10, 31, 58);
    return f.Row(12, 31, 62) == "  P l a y   A g a i n ? (Y / n) ";
  });
  f.AutoPlay(1);
  Backgammon();
  EXPECT_EQ(box, "            Y O U   W I N   ");
  EXPECT_TRUE(f.game.LeaveGame);
  EXPECT_EQ(f.game.Board[Home1], 15);
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), RankingLine("100.00", 1, 0, "John Doe", true));
  EXPECT_TRUE(f.dice.faces.empty());
  // The log of calls has the game: its kind, the opponent, the result and the points.
  const std::vector<std::string> logged = f.fake.callLog.Lines();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find(" John Doe: game of backgammon against the computer: won, 1 points"),
            std::string::npos)
      << logged[0];
}

// A whole acey-deucey game from all pips at START, the caller taking whatever is offered.
TEST_F(GameScenarioTest, AWholeAceyDeuceyGameAgainstTheComputer) {
  f.game.Variant = kAceyDeucey;
  f.Player1Presses(kEnter, f.Shows(13, " Press <ENTER> when Done...."));
  f.AutoPlay(1, {false});
  ChooseColors(f.context);
  PlayGame(f.context);
  ASSERT_TRUE(f.game.GameOver);
  EXPECT_TRUE(f.game.Board[Home1] == 15 || f.game.Board[Home2] == -15);
  const auto lines = ParseRankings(f.FileBytes("TAVDOR.RNX"));
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_TRUE(lines[0].Entry.has_value());
  if (f.game.Board[Home1] == 15) {
    EXPECT_GE(lines[0].Entry->Won, 1);
    EXPECT_EQ(lines[0].Entry->Lost, 0);
  } else {
    EXPECT_EQ(lines[0].Entry->Won, 0);
    EXPECT_EQ(lines[0].Entry->Lost, 1);
  }
  EXPECT_FALSE(f.door.Aborted);
}

// Wins worth 1, 2 and 3 points, then a loss, each recorded; a player with as many points
// stays in front of the caller.
TEST_F(GameScenarioTest, TheRankingsAfterWinsWorthOneTwoAndThreeAndALoss) {
  struct Game {
    const char* board;
    std::string fileAfter;
  } games[] = {
      {kWinWorth1, RankingLine("100.00", 1, 0, "John Doe", true)},
      {kWinWorth2, RankingLine("100.00", 3, 0, "John Doe")},
      {kWinWorth3, RankingLine("100.00", 6, 0, "John Doe")},
  };
  for (const Game& g : games) {
    SCOPED_TRACE(g.board);
    f.WriteFile("Board.Dat", g.board);
    f.game.GameOver = false;
    f.StartRoll(5, 2);
    f.AutoPlay(1, {false});
    PlayGame(f.context);
    EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), g.fileAfter);
  }
  const std::string ann = RankingLine("85.71", 6, 1, "Ann Lee");
  f.WriteFile("TAVDOR.RNX", ann + RankingLine("100.00", 6, 0, "John Doe"));
  f.WriteFile("Board.Dat", kPlayer2Wins);
  f.StartRoll(2, 5);
  f.AutoPlay(1, {false});
  PlayGame(f.context);
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), ann + RankingLine("85.71", 6, 1, "John Doe"));
  EXPECT_EQ(f.Row(10, 31, 59), "           Y O U   L O S E   ");
  ASSERT_FALSE(f.fake.callLog.entries.empty());
  EXPECT_NE(f.fake.callLog.entries.back().line.find(
                ": game of backgammon against the computer: lost, 0 points"),
            std::string::npos)
      << f.fake.callLog.entries.back().line;
}

TEST_F(GameScenarioTest, AResignationIsALossUnlessTheCallerIsExempt) {
  f.config.ExemptName = "Zed Quarrow";
  struct Case {
    const char* caller;
    std::string file;
  } cases[] = {{"Mr Zed Quarrow", ""}, {"John Doe", RankingLine("0.00", 0, 1, "John Doe", true)}};
  for (const Case& c : cases) {
    GameFixture g;
    g.config.ExemptName = "Zed Quarrow";
    g.game.Player1.Name = g.door.UserName = c.caller;
    g.StartRoll(2, 5);  // the computer moves first, then the caller resigns
    g.Player1Presses("Q", g.Shows(23, " Selection? =>"));
    g.AutoPlay(1, {false});
    PlayGame(g.context);
    EXPECT_TRUE(g.game.LeaveGame) << c.caller;
    EXPECT_EQ(g.FileBytes("TAVDOR.RNX"), c.file) << c.caller;
    EXPECT_EQ(g.ScreenShows("P l a y   A g a i n"), !c.file.empty()) << c.caller;
  }
}

class RemoteGameScenarioTest : public GameScenarioTest {
 protected:
  RemoteGameScenarioTest() : GameScenarioTest(Mode::kRemote) {}
};

// A whole backgammon game from the standard position over the caller's line.
TEST_F(RemoteGameScenarioTest, AWholeBackgammonGameOverTheLine) {
  f.Player1Presses(kEnter, f.Shows(13, " Press <ENTER> when Done...."));
  f.AutoPlay(1, {false});
  Backgammon();
  ASSERT_TRUE(f.game.GameOver);
  EXPECT_TRUE(f.game.Board[Home1] == 15 || f.game.Board[Home2] == -15);
  EXPECT_FALSE(f.door.Aborted);
  EXPECT_NE(f.Line().sent.find("P l a y   A g a i n ?"), std::string::npos);
  EXPECT_EQ(ParseRankings(f.FileBytes("TAVDOR.RNX")).size(), 1u);
  // The caller rolled at the menu many times over.
  size_t menus = 0;
  for (size_t at = f.Line().sent.find(" Selection? =>"); at != std::string::npos;
       at = f.Line().sent.find(" Selection? =>", at + 1)) {
    ++menus;
  }
  EXPECT_GT(menus, 10u);
}

// The sysop presses F5 at the colour choice, picks a colour, and wins: the blue box names the
// sysop and the caller's line gets the loss.
TEST_F(RemoteGameScenarioTest, TheSysopJoinsAtTheColourChoiceAndWins) {
  f.WriteFile("Board.Dat", kPlayer2Wins);
  f.SysopPresses(kF5);
  f.Player1Presses(kEnter, [this] { return f.door.SysopJoin; });
  f.SysopPlays(kPcRight);
  f.SysopPlays(kEnter);
  f.StartRoll(2, 5);
  f.AutoPlay(1, {false});
  f.AutoPlay(-1);
  std::string box;
  f.Player1Presses("N", [&] {
    box = f.Row(10, 31, 51);
    return f.Row(12, 31, 62) == "  P l a y   A g a i n ? (Y / n) ";
  });
  Backgammon();
  EXPECT_EQ(f.game.Player2.Name, "Jack Sysop");
  EXPECT_FALSE(f.game.Player2.IsComputer);
  EXPECT_EQ(f.game.Player2.Color, 11);
  EXPECT_EQ(box, " Jack Sysop W I N S  ");
  EXPECT_EQ(f.game.Board[Home2], -15);
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), RankingLine("0.00", 0, 1, "John Doe", true));
  EXPECT_NE(f.Line().sent.find("Jack Sysop W I N S"), std::string::npos);
}

// F5 during " ROLL For Start <ENTER> ": the sysop plays player 2 from this game on.
TEST_F(RemoteGameScenarioTest, TheSysopJoinsAtTheRollForStartAndWins) {
  f.WriteFile("Board.Dat", kPlayer2Wins);
  f.Player1Presses(kEnter, f.Shows(13, " Press <ENTER> when Done...."));
  f.SysopPresses(kF5, f.Shows(23, " ROLL For Start <ENTER> "));
  f.Player1Presses(kEnter, [this] { return f.door.SysopJoin; });
  f.StartRoll(2, 5);
  f.AutoPlay(1, {false});
  f.AutoPlay(-1);
  // The caller waits for the sysop's F5 before pressing Enter to roll.
  f.callerKeys.respond = [this, play = f.callerKeys.respond] {
    return f.Row(23).rfind(" ROLL For Start", 0) == 0 ? std::string() : play();
  };
  Backgammon();
  EXPECT_EQ(f.game.Player2.Name, "Jack Sysop");
  EXPECT_FALSE(f.game.Player2.IsComputer);
  EXPECT_EQ(f.game.Board[Home2], -15);
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), RankingLine("0.00", 0, 1, "John Doe", true));
}

}  // namespace

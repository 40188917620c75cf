/*
 * Checks what a won game is worth, then runs the real win and loss screens on the fake platform
 * and looks at the drawn cells, the bytes of the rankings file and LeaveGame. The board comes
 * first, since the pips player 2 has borne off or still has in play decide the points; then the
 * caller's key is queued; only then is the screen called, because it asks and reads the answer
 * within that one call. Player 1's pips count as positive numbers and player 2's as negative, on
 * the points as well as at home and on the bar.
 */
#include "game/shell/end_screens.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "game/shell/game_test_support.h"
#include "game/shell/rankings_file.h"

namespace {

// Right-aligns the text. It must not be longer than the width: the subtraction is unsigned and
// would wrap round to a huge count.
std::string Pad(std::string_view text, size_t width) {
  return std::string(width - text.size(), ' ') + std::string(text);
}
// The exact bytes of one line: columns of 6, 15, 15 and 25 characters, then CR LF, 63 bytes in
// all. The tests that start without a rankings file expect one more space before the name, which
// is what first adds.
std::string RankingLine(std::string_view percent, int won, int lost, std::string_view name,
                        bool first = false) {
  return Pad(percent, 6) + Pad(std::to_string(won), 15) + Pad(std::to_string(lost), 15) +
         (first ? " " : "") + Pad(name, 25) + "\r\n";
}

// Player 1 has borne off all fifteen; player 2's pips stand where the case puts them.
struct ValueCase {
  // Player 2's counts are negative and add up to -15 in each case, for example -14 at home and -1
  // on point 20.
  const char* what;
  int home2, bar2, point, onPoint;
  int value;
};

TEST(GameValueTest, GammonAndBackgammonByWhatPlayer2HasLeft) {
  const ValueCase cases[] = {
      {"player 2 bore off one", -1, 0, 10, -14, 1},
      {"player 2 bore off many, a pip in player 1's home", -14, 0, 20, -1, 1},
      {"nothing off, all outside player 1's home", 0, 0, 18, -15, 2},
      {"nothing off, one on player 1's 19", 0, 0, 19, -15, 3},
      {"nothing off, one on player 1's 24", 0, 0, 24, -15, 3},
      {"nothing off, one on the bar", 0, -1, 6, -14, 3},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameState game;
    game.Board[Home1] = 15;
    game.Board[Home2] = static_cast<int16_t>(c.home2);
    game.Board[Bar2] = static_cast<int16_t>(c.bar2);
    game.Board[c.point] = static_cast<int16_t>(c.onPoint);
    EXPECT_EQ(GameValue(game), c.value);
  }
}

class EndScreenTest : public testing::Test {
 protected:
  // Player 2 has borne off three and has twelve on point 3, so a win from this position is worth
  // 1.
  EndScreenTest() {
    f.game.Board[Home1] = 15;
    f.game.Board[Home2] = -3;
    f.game.Board[3] = -12;
  }
  void Answer(const char* key) { f.Player1Presses(key); }
  // The box's frame in the colour, text rows aside.
  void ExpectBox(uint8_t attr) {
    // The double-line frame characters of code page 437. The box covers columns 30 to 69 and rows
    // 9 to 13, which leaves 38 columns, 31 to 68, for text.
    EXPECT_EQ(f.Char(30, 9), 201);
    EXPECT_EQ(f.Char(69, 9), 187);
    EXPECT_EQ(f.Char(30, 13), 200);
    EXPECT_EQ(f.Char(69, 13), 188);
    for (int x = 31; x <= 68; ++x) {
      EXPECT_EQ(f.Char(x, 9), 205);
      EXPECT_EQ(f.Char(x, 13), 205);
    }
    for (int y = 10; y <= 12; ++y) {
      EXPECT_EQ(f.Char(30, y), 186);
      EXPECT_EQ(f.Char(69, y), 186);
    }
    for (int x = 30; x <= 69; ++x) EXPECT_EQ(f.Attr(x, 9), attr) << x;
  }
  GameFixture f;
};

TEST_F(EndScreenTest, AWinAgainstTheComputerShowsTheBlueBoxAndRecordsThePoints) {
  // The prompt is put there first so that the blank columns checked below show that the screen
  // erased them.
  f.door.GotoXY(1, 23);
  f.door.Write(" ROLL For Start <ENTER> ");
  Answer("N");
  WinScreen(f.context);
  ExpectBox(Attr(15, 1));
  EXPECT_EQ(f.Row(23, 1, 19), std::string(19, ' '));
  EXPECT_EQ(f.Row(10, 31, 58), "            Y O U   W I N   ");
  EXPECT_EQ(f.Row(11, 31, 68), std::string(38, ' '));
  EXPECT_EQ(f.Row(12, 31, 62), "  P l a y   A g a i n ? (Y / n) ");
  EXPECT_TRUE(f.game.LeaveGame);
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), RankingLine("100.00", 1, 0, "John Doe", true));
}

TEST_F(EndScreenTest, GammonAndBackgammonAreNamedAndCountTwoAndThree) {
  struct Case {
    int home2, point;
    const char* line;
    int value;
  } cases[] = {{0, 12, "             G A M M O N    ", 2},
               {0, 21, "         B A C K G A M M O N    ", 3}};
  for (const Case& c : cases) {
    // A fixture for each case, so that the won column holds this game's points alone.
    GameFixture g;
    g.game.Board[Home1] = 15;
    g.game.Board[Home2] = static_cast<int16_t>(c.home2);
    g.game.Board[c.point] = -15;
    g.Player1Presses("Y");
    WinScreen(g.context);
    EXPECT_EQ(g.Row(11, 31, 30 + static_cast<int>(std::string(c.line).size())), c.line);
    EXPECT_FALSE(g.game.LeaveGame);
    EXPECT_EQ(g.FileBytes("TAVDOR.RNX"), RankingLine("100.00", c.value, 0, "John Doe", true));
  }
}

TEST_F(EndScreenTest, ACallerWhoBeatsTheSysopIsNamedAsTheWinner) {
  f.SysopIsPlayer2();
  Answer("Y");
  WinScreen(f.context);
  EXPECT_EQ(f.Row(10, 31, 49), " John Doe W I N S  ");
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), RankingLine("100.00", 1, 0, "John Doe", true));
}

TEST_F(EndScreenTest, ALossAgainstTheComputerShowsTheRedBoxAndRecordsALoss) {
  // Four points won and then one loss give 4 / (4 + 1), the 80.00 expected below.
  f.WriteFile("TAVDOR.RNX", RankingLine("100.00", 4, 0, "John Doe"));
  Answer("\r");  // Enter means yes
  LoseScreen(f.context);
  ExpectBox(Attr(15, 4));
  EXPECT_EQ(f.Row(10, 31, 59), "           Y O U   L O S E   ");
  EXPECT_EQ(f.Row(12, 31, 63), "   P l a y   A g a i n ? (Y / n) ");
  EXPECT_FALSE(f.game.LeaveGame);
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), RankingLine("80.00", 4, 1, "John Doe"));
  EXPECT_EQ(f.FileBytes("Tmp.Fil"), "");
}

// After the sysop wins, the blue box names the sysop, the caller gets the loss, and the names
// are back in their places.
TEST_F(EndScreenTest, TheSysopsWinNamesTheSysopAndCountsTheCallersLoss) {
  f.SysopIsPlayer2();
  f.game.Board[Home1] = 3;
  f.game.Board[Home2] = -15;
  // Takes away the twelve pips the fixture put on point 3; player 2's fifteen are all home now.
  f.game.Board[3] = 0;
  f.game.Board[20] = 12;
  Answer("N");
  LoseScreen(f.context);
  ExpectBox(Attr(15, 1));
  EXPECT_EQ(f.Row(10, 31, 51), " Jack Sysop W I N S  ");
  EXPECT_EQ(f.Row(11, 31, 68), std::string(38, ' '));
  EXPECT_TRUE(f.game.LeaveGame);
  EXPECT_EQ(f.game.Player1.Name, "John Doe");
  EXPECT_EQ(f.game.Player2.Name, "Jack Sysop");
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), RankingLine("0.00", 0, 1, "John Doe", true));
}

// A rankings file that cannot be rewritten costs the record, not the game.
TEST_F(EndScreenTest, AFileThatCannotBeWrittenLeavesTheGameGoingOn) {
  const std::string old = RankingLine("100.00", 4, 0, "Ann");
  f.WriteFile("TAVDOR.RNX", old);
  // A directory of this name makes opening the temporary file for writing fail with EISDIR, even
  // for root, whom file permissions would not stop.
  ASSERT_EQ(::mkdir("Tmp.Fil", 0755), 0);
  Answer("Y");
  LoseScreen(f.context);
  EXPECT_EQ(f.Row(12, 31, 63), "   P l a y   A g a i n ? (Y / n) ");
  EXPECT_FALSE(f.game.LeaveGame);
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), old);
  // The sysop learns of it from the BBS's log, in one line.
  ASSERT_EQ(f.fake.errors.reports.size(), 1u);
  const std::string problem = "cannot write " +
                              (std::filesystem::current_path() / "Tmp.Fil").string() + ": " +
                              std::strerror(EISDIR);
  EXPECT_EQ(f.fake.errors.reports[0], "TAVDOR: the game of John Doe is not recorded: " + problem);
  // And from the log of calls, once however many games find it so.
  Answer("n");
  LoseScreen(f.context);
  std::vector<std::string> unwritten;
  for (const auto& e : f.fake.callLog.entries) {
    // Picks the lines by their wording, so other entries in the log do not disturb the count.
    if (e.line.find("could not be written") != std::string::npos) unwritten.push_back(e.line);
  }
  ASSERT_EQ(unwritten.size(), 1u) << ::testing::PrintToString(unwritten);
  EXPECT_NE(unwritten[0].find(": the rankings file could not be written now: " + problem),
            std::string::npos)
      << unwritten[0];
}

// An Enter typed while the last moves were played (here: waiting before the screen comes up)
// is no answer: both screens wait for the player's own answer to their question.
TEST(EndScreenKeysTest, KeysTypedBeforeThePlayAgainQuestionAreNoAnswer) {
  for (const bool local : {true, false}) {
    for (const bool won : {true, false}) {
      SCOPED_TRACE(std::string(local ? "local " : "remote ") + (won ? "win" : "loss"));
      GameFixture f(local ? GameFixture::Mode::kLocal : GameFixture::Mode::kRemote);
      f.game.Board[Home1] = won ? 15 : 3;
      f.game.Board[Home2] = won ? -3 : -15;
      if (local) {
        f.Player1Presses("\r");
        // The program looked at the keyboard during the moves: the Enter is there before the
        // screen comes up.
        for (int look = 0; look < 3 && !f.keyboard.KeyPressed(); ++look) {
        }
        ASSERT_TRUE(f.keyboard.KeyPressed());
      } else {
        f.Line().Type("\r");
        // Moves the typed byte from the line into the door's input, so that it is already waiting
        // when the screen starts.
        f.serial.hardware.Service();
        ASSERT_TRUE(f.door.KeyWaiting());
      }
      // N is held back until the question is on row 12. If the earlier Enter were taken as the
      // answer, it would mean yes and LeaveGame would stay false.
      f.Player1Presses("N", f.Shows(12, "P l a y   A g a i n ?"));
      won ? WinScreen(f.context) : LoseScreen(f.context);
      EXPECT_TRUE(f.game.LeaveGame) << "the typed-ahead Enter answered yes";
      EXPECT_NE(f.Row(12, 31, 63).find("P l a y   A g a i n ?"), std::string::npos);
    }
  }
}

TEST_F(EndScreenTest, ALostCallWithTheQuestionOpenLeavesTheGame) {
  // The condition drops the call and returns false, so Y is never pressed: LeaveGame must come
  // from the lost call and not from an answer.
  f.Player1Presses("Y", [this] {
    f.door.Aborted = true;
    return false;
  });
  WinScreen(f.context);
  EXPECT_TRUE(f.game.LeaveGame);
}

}  // namespace

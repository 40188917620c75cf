/*
 * Runs ShowChampions against small rankings files in a game fixture and reads the result back from
 * the screen by row, column and colour attribute. RankingLine builds well-formed file lines, Show
 * supplies the closing key and draws the list, and ExpectHeads checks the part that does not
 * depend on the players.
 */
#include "game/shell/champions.h"

#include <gtest/gtest.h>

#include "game/shell/game_test_support.h"

namespace {

std::string Pad(std::string_view text, size_t width) {
  // The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
  // count.
  return std::string(width - text.size(), ' ') + std::string(text);
}
std::string RankingLine(std::string_view percent, int won, int lost, std::string_view name) {
  return Pad(percent, 6) + Pad(std::to_string(won), 15) + Pad(std::to_string(lost), 15) +
         Pad(name, 25) + "\r\n";
}

struct ChampionsTest : testing::Test {
  GameFixture f;
  void Show() {
    // Enter is queued before the call because the list does not return until it is closed.
    f.Player1Presses("\r");
    ShowChampions(f.context);
  }
  void ExpectHeads() {
    EXPECT_EQ(f.Row(1, 1, 79),
              std::string(27, ' ') + "Tavlux List of Champions" + std::string(28, ' '));
    EXPECT_EQ(f.Attr(1, 1), Attr(0, 7));
    EXPECT_EQ(f.Row(3, 1, 66),
              "   Player Name                   % Won     Games Won   Games Lost ");
    EXPECT_EQ(f.Attr(4, 3), Attr(14));
    EXPECT_EQ(f.Attr(20, 3), Attr(11));
    EXPECT_EQ(f.Attr(45, 3), Attr(13));
    EXPECT_EQ(f.Attr(57, 3), Attr(12));
    EXPECT_EQ(f.Row(4, 1, 79), std::string(79, static_cast<char>(205)));
    EXPECT_EQ(f.Attr(1, 4), Attr(9));
  }
};

TEST_F(ChampionsTest, AMissingFileIsCreatedEmptyAndShowsTheHeadsOnly) {
  Show();
  ExpectHeads();
  EXPECT_EQ(f.Row(5, 1, 80), std::string(80, ' '));
  // The prompt stands one blank row below the last player: row 6 with none, row 9 after three, row
  // 24 after eighteen.
  EXPECT_EQ(f.Row(6, 1, 18), " Press <ENTER>... ");
  EXPECT_EQ(f.Attr(2, 6), Attr(12));
  EXPECT_TRUE(f.keyboard.keys.Empty());
  EXPECT_EQ(f.FileBytes("TAVDOR.RNX"), "");
}

TEST_F(ChampionsTest, PlayersStandInTheFilesOrderWithTheirFigures) {
  // The malformed line takes up no row, so Bea follows on row 6; her line also shows that unpadded
  // fields are read.
  f.WriteFile("TAVDOR.RNX", RankingLine("85.71", 6, 1, "John Doe") + "not a ranking line\r\n" +
                                "50 1 1 Bea\r\n" + RankingLine("0.00", 0, 12, "Cid Ray"));
  Show();
  ExpectHeads();
  EXPECT_EQ(f.Row(5, 1, 62), " John Doe                        85.71           6           1");
  EXPECT_EQ(f.Row(6, 1, 62), " Bea                             50.00           1           1");
  EXPECT_EQ(f.Row(7, 1, 62), " Cid Ray                          0.00           0          12");
  EXPECT_EQ(f.Attr(2, 5), Attr(15));
  EXPECT_EQ(f.Row(9, 1, 18), " Press <ENTER>... ");
}

TEST_F(ChampionsTest, AtMostEighteenPlayersAreShown) {
  std::string file;
  // Counting down makes row 5 Player 40 and row 22, the eighteenth, Player 23.
  for (int i = 40; i > 0; --i) file += RankingLine("100.00", i, 0, "Player " + std::to_string(i));
  f.WriteFile("TAVDOR.RNX", file);
  Show();
  EXPECT_EQ(f.Row(5, 1, 10), " Player 40");
  EXPECT_EQ(f.Row(22, 1, 10), " Player 23");
  EXPECT_EQ(f.Row(23, 1, 80), std::string(80, ' '));
  EXPECT_EQ(f.Row(24, 1, 18), " Press <ENTER>... ");
}

TEST_F(ChampionsTest, ControlBytesInAHandEditedNameAreNotSentToTheCaller) {
  // ESC [2J would clear an ANSI screen; with ESC turned into a blank the rest is plain text.
  f.WriteFile("TAVDOR.RNX", "50.00 1 1 Evil\x1b[2JName\r\n");
  Show();
  EXPECT_EQ(f.Row(5, 1, 16), " Evil [2JName   ");
}

}  // namespace

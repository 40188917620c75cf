// The League Champions screen: the table the league program took, in the champions list's
// layout with each player's BBS, 18 players a page, and the table's time.
#include "game/shell/league_champions.h"

#include <gtest/gtest.h>

#include <string>

#include "game/shell/game_test_support.h"
#include "league/league_table.h"
#include "league/signature.h"

namespace {

using league::FtnAddress;

// Player n has 101 - n wins and n - 1 losses, always 100 games, so the percentage equals the wins.
// Odd-numbered players belong to the BBS with the long name, even ones to Hub. Each call signs
// with a new key.
std::string Table(int players) {
  league::LeagueTable t{"Fido League", {1, 1, 1, 0}, 9, 1767449100, {}, {}};
  t.bbses = {{{1, 1, 1, 0}, "Hub"}, {{1, 1, 2, 0}, "A Long Name For A Member BBS"}};
  for (int i = 0; i < players; ++i) {
    t.players.push_back({{"Player " + std::to_string(i + 1), static_cast<uint16_t>(100 - i),
                          static_cast<uint16_t>(i)},
                         i % 2 ? FtnAddress{1, 1, 1, 0} : FtnAddress{1, 1, 2, 0}});
  }
  return league::WriteLeagueTable(t, league::NewKeyPair().secretKey).value();
}

// The row the screen should show for Table's player n. The BBS must be passed already cut or
// padded to 16 characters, as it is appended unchanged.
std::string PlayerRow(int n, const std::string& percent, const std::string& bbs) {
  const std::string name = "Player " + std::to_string(n);
  const std::string won = std::to_string(101 - n), lost = std::to_string(n - 1);
  return " " + name + std::string(25 - name.size(), ' ') + std::string(12 - percent.size(), ' ') +
         percent + std::string(12 - won.size(), ' ') + won + std::string(12 - lost.size(), ' ') +
         lost + " " + bbs;
}

struct LeagueChampionsTest : testing::Test {
  GameFixture f;
  // Leaves out row 2, which differs between the tests. Column 68 of row 3 is the first letter of
  // BBS.
  void ExpectHeads() {
    EXPECT_EQ(f.Row(1, 1, 79),
              std::string(28, ' ') + "Tavlux League Champions" + std::string(28, ' '));
    EXPECT_EQ(f.Attr(1, 1), Attr(0, 7));
    EXPECT_EQ(f.Row(3, 1, 70),
              "   Player Name                   % Won     Games Won   Games Lost  BBS");
    EXPECT_EQ(f.Attr(68, 3), Attr(10));
    EXPECT_EQ(f.Row(4, 1, 79), std::string(79, static_cast<char>(205)));
  }
};

TEST_F(LeagueChampionsTest, EighteenPlayersAPageWithTheirBbsAndTheTablesTime) {
  f.WriteFile("TAVLEAG.TBL", Table(20));
  // The y asks for the second page and the Enter closes it; the empty key queue at the end shows
  // that both were read.
  f.Player1Presses("y\r");
  ShowLeagueChampions(f.context);
  // The second page is on the screen now; the first went by on the line.
  ExpectHeads();
  EXPECT_EQ(f.Row(2, 1, 79), " Fido League, table of 2026-01-03 14:05 UTC" + std::string(36, ' '));
  EXPECT_EQ(f.Row(5, 1, 79), PlayerRow(19, "82.00", "A Long Name For "));
  EXPECT_EQ(f.Row(6, 1, 79), PlayerRow(20, "81.00", "Hub             "));
  // Two players fill rows 5 and 6 and row 7 is blank, which puts the prompt on row 8.
  EXPECT_EQ(f.Row(8, 1, 18), " Press <ENTER>... ");
  EXPECT_TRUE(f.keyboard.keys.Empty());
}

TEST_F(LeagueChampionsTest, TheFirstPageAsksForMoreAndNoStops) {
  // 19 is the smallest number of players that needs a second page.
  f.WriteFile("TAVLEAG.TBL", Table(19));
  f.Player1Presses("n");
  ShowLeagueChampions(f.context);
  // The answer's line end moved the full page up by one line.
  EXPECT_EQ(f.Row(3, 1, 79), std::string(79, static_cast<char>(205)));
  EXPECT_EQ(f.Row(4, 1, 79), PlayerRow(1, "100.00", "A Long Name For "));
  // Player 18 was drawn on row 22, the last player row of a full page, before the screen moved up.
  EXPECT_EQ(f.Row(21, 1, 79), PlayerRow(18, "83.00", "Hub             "));
  EXPECT_EQ(f.Row(23, 1, 15), " More? (Y/n) No");
  EXPECT_TRUE(f.keyboard.keys.Empty());
}

TEST_F(LeagueChampionsTest, NoTableOrOneThatDoesNotReadSaysSo) {
  // The empty string stands for no file and must come first, because the file written in the
  // second pass stays in the folder.
  for (const std::string& file : {std::string(), Table(3).substr(0, 200)}) {
    if (!file.empty()) f.WriteFile("TAVLEAG.TBL", file);
    f.Player1Presses("\r");
    ShowLeagueChampions(f.context);
    ExpectHeads();
    EXPECT_EQ(f.Row(2, 1, 52), " No league table has come from the league's hub yet.");
    EXPECT_EQ(f.Row(6, 1, 18), " Press <ENTER>... ");
  }
}

TEST(LeagueTimeText, SecondsSince1970InUtc) {
  EXPECT_EQ(LeagueTimeText(0), "1970-01-01 00:00 UTC");
  // The last second of a leap day: the seconds are dropped, not rounded up into March.
  EXPECT_EQ(LeagueTimeText(951782400 + 86399), "2000-02-29 23:59 UTC");
  // This value is beyond a signed 32-bit integer, so it also checks that the time stays 64 bits
  // wide.
  EXPECT_EQ(LeagueTimeText(4102444800), "2100-01-01 00:00 UTC");
}

}  // namespace

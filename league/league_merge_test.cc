/*
 * Checks the merge and the sequence rule with small unsigned score files made in memory. Rankings
 * are compared as short texts such as "Newer@3 6", so one comparison covers the names, their
 * BBSes, their points and the order. The sequence cases are pairs of a last sequence and a clock
 * time.
 */
#include "league/league_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace league {
namespace {

ScoreFile Scores(uint16_t node, uint64_t sequence, std::vector<LeaguePlayer> players) {
  return {"L", {1, 1, node, 0}, "BBS " + std::to_string(node), sequence, 0, std::move(players)};
}

// Each player as "name@node won" in the table's order.
std::vector<std::string> Ranked(const LeagueTable& t) {
  std::vector<std::string> out;
  for (const TablePlayer& p : t.players) {
    out.push_back(p.player.name + "@" + std::to_string(p.bbs.node) + " " +
                  std::to_string(p.player.won));
  }
  return out;
}

TEST(LeagueMerge, OnlyEachBbssNewestFileCounts) {
  const LeagueTable t =
      MergeScores({Scores(3, 20, {{"New", 5, 0}}), Scores(2, 7, {{"Two", 1, 0}}),
                   Scores(3, 9, {{"Old", 50, 0}}), Scores(3, 21, {{"Newer", 6, 0}}),
                   Scores(3, 4, {{"Oldest", 60, 0}})});
  // Node 3 sends 20, 9, 21 and 4, so only 21 counts; Old's 50 points and Oldest's 60 are in older
  // files and do not help them.
  EXPECT_EQ(Ranked(t), (std::vector<std::string>{"Newer@3 6", "Two@2 1"}));
  ASSERT_EQ(t.bbses.size(), 2u);
  EXPECT_EQ(t.bbses[0], (LeagueBbs{{1, 1, 2, 0}, "BBS 2"}));
  EXPECT_EQ(t.bbses[1], (LeagueBbs{{1, 1, 3, 0}, "BBS 3"}));
}

TEST(LeagueMerge, MostPointsFirstAndEqualPointsByBbsAddressThenTheirOwnOrder) {
  const LeagueTable t =
      MergeScores({Scores(3, 1, {{"C1", 4, 0}, {"C2", 9, 9}, {"C3", 4, 1}}),
                   Scores(2, 1, {{"B1", 9, 0}, {"B2", 4, 7}, {"B3", 0, 1}}), Scores(4, 1, {})});
  // Lost games do not matter: C2 with 9 of them comes after B1 only by address, and B2 with 7
  // still comes before C1 with none.
  EXPECT_EQ(Ranked(t),
            (std::vector<std::string>{"B1@2 9", "C2@3 9", "B2@2 4", "C1@3 4", "C3@3 4", "B3@2 0"}));
  EXPECT_EQ(t.bbses.size(), 3u) << "a BBS without players is still in the league";
}

TEST(LeagueMerge, SequencesOnlyGrowEvenWhenTheClockGoesBack) {
  struct Case {
    uint64_t last;
    int64_t now;
    uint64_t next;
  };
  // The clock is used only when it is above the last sequence: 1000 after 999 stays 1000, but 1000
  // after 1000 gives 1001. A time below 0 counts as 0, so -5 after 0 gives 1.
  for (const Case& c : std::vector<Case>{{0, 1000, 1000},
                                         {999, 1000, 1000},
                                         {1000, 1000, 1001},
                                         {5000, 1000, 5001},
                                         {0, -5, 1},
                                         {7, 0, 8}}) {
    EXPECT_EQ(NextSequence(c.last, c.now), c.next) << c.last << " " << c.now;
  }
}

}  // namespace
}  // namespace league

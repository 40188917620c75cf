/*
 * Builds the lists of the league table from score files: the files are cut down to the newest of
 * each BBS, then their BBSes and players are gathered in address order and the players sorted by
 * points.
 */
#include "league/league_merge.h"

#include <algorithm>
#include <map>

namespace league {

std::vector<ScoreFile> NewestPerBbs(std::vector<ScoreFile> files) {
  std::map<FtnAddress, ScoreFile> newest;
  for (ScoreFile& f : files) {
    auto it = newest.find(f.from);
    if (it == newest.end()) {
      newest.emplace(f.from, std::move(f));
    } else if (f.sequence > it->second.sequence) {
      it->second = std::move(f);
    }
  }
  std::vector<ScoreFile> out;
  for (auto& [address, file] : newest) out.push_back(std::move(file));
  return out;
}

LeagueTable MergeScores(const std::vector<ScoreFile>& files) {
  LeagueTable table;
  for (const ScoreFile& f : NewestPerBbs(files)) {
    table.bbses.push_back({f.from, f.bbsName});
    for (const LeaguePlayer& p : f.players) table.players.push_back({p, f.from});
  }
  // The sort must be stable, since the order in which the players were gathered settles equal
  // points.
  std::stable_sort(
      table.players.begin(), table.players.end(),
      [](const TablePlayer& a, const TablePlayer& b) { return a.player.won > b.player.won; });
  return table;
}

}  // namespace league

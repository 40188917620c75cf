#pragma once
// The league's table, sent by the hub to every member: every player of every BBS, ranked as
// the champions list is ranked, each with the BBS they play on; signed by the hub.
//
//   TAVDOR LEAGUE TABLE 1
//   League: <league name>
//   From: 1:1/1
//   Sequence: 1767448800
//   Time: 1767448800
//   Bbses: 2
//   B 1:1/1 Hub BBS             (address, name)
//   B 1:1/2 Second BBS
//   Players: 2
//   P 12 3 1:1/2 John Doe       (points won, games lost, the BBS's address, name)
//   P 4 0 1:1/1 Jane Roe
//   Signature: <128 hex digits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/score_file.h"

namespace league {

// The table a BBS of the league shows, in the door's folder.
inline constexpr const char* kLeagueTableName = "TAVLEAG.TBL";

struct LeagueBbs {
  FtnAddress address;
  std::string name;
  bool operator==(const LeagueBbs&) const = default;
};

struct TablePlayer {
  LeaguePlayer player;
  FtnAddress bbs;
  bool operator==(const TablePlayer&) const = default;
};

struct LeagueTable {
  std::string league;
  FtnAddress from;
  uint64_t sequence = 0;
  int64_t time = 0;
  std::vector<LeagueBbs> bbses;
  std::vector<TablePlayer> players;  // in rank order
  bool operator==(const LeagueTable&) const = default;

  // The name of the BBS at that address, empty for one the table does not list.
  std::string BbsName(const FtnAddress& address) const;
};

std::optional<std::string> WriteLeagueTable(const LeagueTable& table,
                                            std::string_view secretKeyHex);
// As a score file is read; every player's BBS must be one of the table's BBSes. The caller
// looks up the hub's key (any other sender has none).
FileReading<LeagueTable> ReadLeagueTable(std::string_view bytes, std::string_view league,
                                         const KeyLookup& keys);
// The table without its signature checked, for the door, which shows the file the league
// program took after checking it; nullopt when it does not read.
std::optional<LeagueTable> ParseLeagueTable(std::string_view bytes);

}  // namespace league

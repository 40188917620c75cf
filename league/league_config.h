#pragma once
// TAVLEAG.CFG, the league file in the door's folder: one "NAME=VALUE" setting a line, names in
// any case, blank lines and lines starting with ";" or "#" ignored. Without the file there is
// no league. Its settings:
//
//   LEAGUE=<name>          the league's name (in every file, so files of another league with
//                          the same keys are refused)
//   ADDRESS=1:1/2          this BBS's FTN address, zone:net/node[.point]
//   BBS=<name>             this BBS's name, shown beside its players
//   ROLE=MEMBER or HUB
//   HUB=1:1/1              the hub's address (a hub names itself)
//   OUTBOUND=<folder>      binkd's Binkley-style outbound for this BBS's zone
//   INBOUND=<folder>       where binkd puts the files it receives
//   SECRET_KEY_FILE=<file> this BBS's secret key, readable by its owner only (TAVLEAG.KEY)
//   HUB_KEY=<hex>          the hub's public key (a member)
//   MEMBER=1:1/2 <hex>     a member's address and public key (the hub; one line each)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"

namespace league {

inline constexpr const char* kLeagueConfigName = "TAVLEAG.CFG";
inline constexpr const char* kDefaultSecretKeyFile = "TAVLEAG.KEY";

enum class LeagueRole { kMember, kHub };

struct LeagueMember {
  FtnAddress address;
  std::string publicKey;
};

struct LeagueConfig {
  std::string league;
  FtnAddress address;
  std::string bbsName;
  LeagueRole role = LeagueRole::kMember;
  FtnAddress hub;
  std::string outbound;
  std::string inbound;
  std::string secretKeyFile = kDefaultSecretKeyFile;
  std::string hubKey;                 // a member's
  std::vector<LeagueMember> members;  // the hub's

  // The public key the league holds for an address: the hub's for the hub, a listed member's,
  // or nullopt.
  std::optional<std::string> KeyFor(const FtnAddress& address) const;
};

struct LeagueConfigReading {
  std::optional<LeagueConfig> config;
  std::string problem;  // when there is no config: "line 4: ..." or the missing setting
};

LeagueConfigReading ParseLeagueConfig(std::string_view text);

}  // namespace league

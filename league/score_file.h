#pragma once
// A BBS's score file, sent to the league's hub: every player of its champions list with the
// points won and the games lost, the BBS's address and name, a sequence number that only grows
// from one file to the next, and the time it was written; signed by the BBS.
//
//   TAVDOR LEAGUE SCORES 1
//   League: <league name>
//   From: 1:1/2
//   Bbs: <BBS name>
//   Sequence: 1767448800
//   Time: 1767448800            (seconds since 1970 UTC)
//   Players: 2
//   P 12 3 John Doe             (points won, games lost, name)
//   P 4 0 Jane Roe
//   Signature: <128 hex digits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_refusal.h"
#include "league/ftn_address.h"

namespace league {

inline constexpr size_t kMaxPlayerName = 27;
inline constexpr size_t kMaxBbsName = 40;
inline constexpr size_t kMaxLeagueName = 40;

struct LeaguePlayer {
  std::string name;
  uint16_t won = 0;   // points
  uint16_t lost = 0;  // games
  bool operator==(const LeaguePlayer&) const = default;
};

struct ScoreFile {
  std::string league;
  FtnAddress from;
  std::string bbsName;
  uint64_t sequence = 0;
  int64_t time = 0;
  std::vector<LeaguePlayer> players;
  bool operator==(const ScoreFile&) const = default;
};

// The public key (hex) this BBS holds for an address, nullopt for none.
using KeyLookup = std::function<std::optional<std::string>(const FtnAddress&)>;

template <typename File>
struct FileReading {
  std::optional<File> file;  // set when taken
  Refusal refusal = Refusal::kNone;
};

// The signed file's bytes; nullopt when a name does not fit the format or the key does not
// read.
std::optional<std::string> WriteScoreFile(const ScoreFile& scores, std::string_view secretKeyHex);
// Reads and checks a score file for this league: size, whole signature line, every line, the
// league's name, a key for its sender and its signature by that key. The replay check is the
// caller's, who knows the last sequence taken.
FileReading<ScoreFile> ReadScoreFile(std::string_view bytes, std::string_view league,
                                     const KeyLookup& keys);

}  // namespace league

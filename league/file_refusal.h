#pragma once
// Why a league file that arrived is not taken. Each is one line in the log, and the file goes
// to the inbound's "bad" folder.
#include <string_view>

namespace league {

enum class Refusal {
  kNone,
  kTooLarge,       // over the 1 MB every honest file stays far below
  kBadFileName,    // a name holding control characters
  kTruncated,      // no whole signature line at its end
  kMalformed,      // a line that does not read
  kOtherLeague,    // signed for a league of another name
  kUnknownSender,  // an address this BBS holds no key for (or, for a table, not the hub)
  kForged,         // not signed by the key its sender's address names
  kReplay,         // not newer than the last file taken from that BBS
};

// A few words for the log line.
std::string_view RefusalText(Refusal refusal);

// The largest league file taken, in bytes.
inline constexpr size_t kMaxLeagueFileSize = 1024 * 1024;

}  // namespace league

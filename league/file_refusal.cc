/*
 * Gives each refusal reason its fixed wording for the log.
 */
#include "league/file_refusal.h"

namespace league {

std::string_view RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNone:
      return "taken";
    case Refusal::kTooLarge:
      return "larger than 1 MB";
    case Refusal::kBadFileName:
      return "its name holds control characters";
    case Refusal::kTruncated:
      return "truncated (no whole signature at its end)";
    case Refusal::kMalformed:
      return "a line does not read";
    case Refusal::kOtherLeague:
      return "for another league";
    case Refusal::kUnknownSender:
      return "from an address this league holds no key for";
    case Refusal::kForged:
      return "not signed by the key of its sender's address";
    case Refusal::kReplay:
      return "not newer than the last one taken from that BBS (a replay)";
  }
  // Reached only by a value that is no enumerator. The switch has no default, so a compiler can
  // warn when a new reason is added without its words.
  return "refused";
}

}  // namespace league

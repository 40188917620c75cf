/*
 * Reads the league settings into a LeagueConfig and answers which public key belongs to an
 * address. ParseLeagueConfig goes line by line, stops at the first fault with its line number, and
 * only after the last line checks what concerns the settings together: that none is missing and
 * that HUB and ADDRESS fit the role. KeyFor then relies on that role to choose between the single
 * hub key and the member list.
 */
#include "league/league_config.h"

#include <algorithm>

#include "league/score_file.h"
#include "league/signature.h"
#include "league/signed_text.h"

namespace league {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // CR is trimmed at the end only, which lets files with CR LF line ends read like those with LF.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Only ASCII letters change, so the result does not depend on the locale and other bytes stay
    // as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

LeagueConfigReading Problem(std::string text) { return {std::nullopt, std::move(text)}; }

}  // namespace

// A member knows one key, its hub's, and ignores any MEMBER lines it may have read. A hub looks
// only in its list, so its own address gives nullopt unless it is listed there.
std::optional<std::string> LeagueConfig::KeyFor(const FtnAddress& a) const {
  if (role == LeagueRole::kMember) {
    if (a == hub) return hubKey;
    return std::nullopt;
  }
  for (const LeagueMember& m : members) {
    if (m.address == a) return m.publicKey;
  }
  return std::nullopt;
}

LeagueConfigReading ParseLeagueConfig(std::string_view text) {
  LeagueConfig c;
  // The order here is that of names[] below, with HUB_KEY last because only a member must have it.
  // SECRET_KEY_FILE has a default and MEMBER may be absent, so neither is tracked.
  bool seen[8] = {};  // LEAGUE ADDRESS BBS ROLE HUB OUTBOUND INBOUND HUB_KEY
  size_t number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++number;
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    // The first "=" splits the line, so a value may hold more of them: "BBS=A=B" names the BBS
    // "A=B".
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Problem(where + "no NAME=VALUE");
    const std::string name = Upper(Trimmed(line.substr(0, equals)));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    auto address = [&](FtnAddress& into) {
      const auto a = ParseFtnAddress(value);
      if (a) into = *a;
      return a.has_value();
    };
    // A setting given twice is no fault: the later value replaces the earlier. MEMBER is the
    // exception, since it adds to a list.
    if (name == "LEAGUE") {
      if (!IsLeagueName(value, kMaxLeagueName)) return Problem(where + "the league's name");
      c.league = std::string(value);
      seen[0] = true;
    } else if (name == "ADDRESS") {
      if (!address(c.address)) return Problem(where + "not an address zone:net/node[.point]");
      seen[1] = true;
    } else if (name == "BBS") {
      if (!IsLeagueName(value, kMaxBbsName)) return Problem(where + "the BBS's name");
      c.bbsName = std::string(value);
      seen[2] = true;
    } else if (name == "ROLE") {
      const std::string role = Upper(value);
      if (role != "MEMBER" && role != "HUB") return Problem(where + "ROLE is MEMBER or HUB");
      c.role = role == "HUB" ? LeagueRole::kHub : LeagueRole::kMember;
      seen[3] = true;
    } else if (name == "HUB") {
      if (!address(c.hub)) return Problem(where + "not an address zone:net/node[.point]");
      seen[4] = true;
    } else if (name == "OUTBOUND" || name == "INBOUND") {
      if (value.empty()) return Problem(where + "a folder");
      (name == "OUTBOUND" ? c.outbound : c.inbound) = std::string(value);
      seen[name == "OUTBOUND" ? 5 : 6] = true;
    } else if (name == "SECRET_KEY_FILE") {
      if (value.empty()) return Problem(where + "a file");
      c.secretKeyFile = std::string(value);
    } else if (name == "HUB_KEY") {
      if (!IsHex(value, 64)) return Problem(where + "a public key is 64 hex digits");
      c.hubKey = Lower(value);
      seen[7] = true;
    } else if (name == "MEMBER") {
      const size_t blank = value.find_first_of(" \t");
      LeagueMember m;
      const auto a = ParseFtnAddress(value.substr(0, blank));
      // Without this test substr(npos) would throw; an empty key instead fails the hex check
      // below.
      const std::string_view key =
          blank == std::string_view::npos ? std::string_view() : Trimmed(value.substr(blank));
      if (!a || !IsHex(key, 64)) return Problem(where + "MEMBER=<address> <64 hex digits>");
      const bool twice = std::any_of(c.members.begin(), c.members.end(),
                                     [&](const LeagueMember& o) { return o.address == *a; });
      if (twice) return Problem(where + "that member is listed twice");
      c.members.push_back({*a, Lower(key)});
    } else {
      return Problem(where + "unknown setting " + name);
    }
  }
  const char* names[] = {"LEAGUE", "ADDRESS", "BBS", "ROLE", "HUB", "OUTBOUND", "INBOUND"};
  for (size_t i = 0; i < 7; ++i) {
    if (!seen[i]) return Problem(std::string("no ") + names[i] + "= line");
  }
  // Checked after the loop because ROLE, HUB and ADDRESS may come in any order.
  if (c.role == LeagueRole::kMember) {
    if (!seen[7]) return Problem("no HUB_KEY= line (a member needs the hub's key)");
    if (c.hub == c.address) return Problem("a member's HUB= is another BBS's address");
  } else if (c.hub != c.address) {
    return Problem("the hub's HUB= is its own ADDRESS=");
  }
  return {std::move(c), {}};
}

}  // namespace league

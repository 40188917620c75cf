/*
 * Runs one round of the league for a BBS. After the secret key has been read and checked, a member
 * stores the arrived table and then queues its signed scores, while the hub stores the arrived
 * scores, merges them with its own and queues the signed table. Between runs the state lives in
 * files: the kept score files and the table give the last sequences, from which replays are told
 * and new sequences made. A taken arrival is deleted only after its content has been stored, so a
 * failed write leaves it for the next run.
 */
#include "league/run/league_cycle.h"

#include <cerrno>
#include <cstring>

#include "game/shell/rankings_file.h"
#include "league/league_merge.h"
#include "league/league_table.h"
#include "league/signature.h"
#include "league/signed_text.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/spool_folder.h"
#include "platform/text_file.h"

namespace league {
namespace {

std::string Slashed(std::string folder) {
  // An empty folder stays empty, which means the current directory; a slash would turn it into the
  // root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// There is one file per BBS, so storing a newer one replaces the older.
std::string StatePath(const FtnAddress& bbs) {
  return std::string(kLeagueStateFolder) + "/" + FtnAddressFileTag(bbs) + ".TVS";
}

// This BBS's champions list as league players: names that are not fit for a league file (a
// hand-edited line) stay at home.
std::vector<LeaguePlayer> OwnPlayers() {
  std::vector<LeaguePlayer> players;
  std::string bytes;
  // Without a champions list the BBS reports no players.
  if (!platform::ReadWholeFile(RankingsFilePlace().file, bytes)) return players;
  for (const RankingLine& line : ParseRankings(bytes)) {
    if (!line.Entry) continue;
    const std::string name = RankedName(line.Entry->Name);
    // One unfit name would make WriteLeagueTable give up the hub's whole table.
    if (!IsLeagueName(name, kMaxPlayerName)) continue;
    players.push_back({name, line.Entry->Won, line.Entry->Lost});
  }
  return players;
}

ScoreFile OwnScores(const LeagueConfig& c, uint64_t sequence, int64_t now) {
  return {c.league, c.address, c.bbsName, sequence, now, OwnPlayers()};
}

// A score file kept in LEAGUE, checked again: only what was taken, signed, is ever there.
std::optional<ScoreFile> KeptScores(const LeagueConfig& c, const FtnAddress& bbs,
                                    const std::string& publicKey) {
  std::string bytes;
  if (!platform::ReadWholeFile(StatePath(bbs), bytes)) return std::nullopt;
  // The key is given only for the BBS asked for, so a file under its path that names another
  // sender finds no key.
  auto reading = ReadScoreFile(bytes, c.league, [&](const FtnAddress& a) {
    return a == bbs ? std::optional<std::string>(publicKey) : std::nullopt;
  });
  return reading.file;
}

// The signature is not checked here, and a table that is missing or does not read counts as none.
std::optional<LeagueTable> KeptTable() {
  std::string bytes;
  if (!platform::ReadWholeFile(kLeagueTableName, bytes)) return std::nullopt;
  return ParseLeagueTable(bytes);
}

bool WriteWhole(const std::string& path, std::string_view content, const LogLine& log) {
  if (platform::ReplaceFile(path, path + ".TMP", content)) {
    platform::RemoveSpoolFile(path + ".TMP");
    return true;
  }
  log("cannot write " + path + ": " + std::strerror(errno));
  return false;
}

// The bytes the intake read and checked (not read again: the file might have changed since).
const std::string& BytesOf(const std::vector<ArrivedFile>& arrived, const std::string& name) {
  static const std::string none;
  for (const ArrivedFile& a : arrived) {
    if (a.name == name) return a.bytes;
  }
  return none;
}

void RemoveArrival(const LeagueConfig& c, const std::string& name) {
  platform::RemoveSpoolFile(Slashed(c.inbound) + name);
}

// The stale prefix and name of a file this BBS queues: "tav-<its address>-<sequence><ext>".
std::string QueuedPrefix(const LeagueConfig& c) {
  return "tav-" + FtnAddressFileTag(c.address) + "-";
}

bool TakeTable(const LeagueConfig& c, const LogLine& log) {
  const auto kept = KeptTable();
  const auto arrived = ArrivedLeagueFiles(c.inbound, kTableFileExtension);
  auto intake = SortArrivals<LeagueTable>(
      arrived,
      [&](std::string_view bytes) {
        return ReadLeagueTable(bytes, c.league, [&](const FtnAddress& a) { return c.KeyFor(a); });
      },
      [&](const FtnAddress& from) -> std::optional<uint64_t> {
        // The kept sequence counts only for the sender it came from; a table from another address
        // is not measured against it.
        if (kept && kept->from == from) return kept->sequence;
        return std::nullopt;
      });
  for (const auto& [name, refusal] : intake.refused) RefuseArrival(c.inbound, name, refusal, log);
  for (const std::string& name : intake.superseded) RemoveArrival(c, name);
  bool ok = true;
  for (const auto& [name, table] : intake.taken) {
    // The bytes as they came, signature and all: the door shows exactly what the hub signed.
    if (!WriteWhole(kLeagueTableName, BytesOf(arrived, name), log)) {
      ok = false;
      continue;
    }
    // Were the run cut off just before this, the next one would find the table's sequence equal to
    // the kept one and refuse it as a replay.
    RemoveArrival(c, name);
  }
  return ok;
}

bool RunMember(const LeagueConfig& c, const std::string& secretKey, int64_t now,
               const LogLine& log) {
  // A table that could not be stored does not keep the scores from going out; the failure only
  // shows in the result.
  bool ok = TakeTable(c, log);
  platform::EnsureFolder(kLeagueStateFolder);
  const auto last = KeptScores(c, c.address, *PublicKeyOf(secretKey));
  const uint64_t sequence = NextSequence(last ? last->sequence : 0, now);
  const auto file = WriteScoreFile(OwnScores(c, sequence, now), secretKey);
  if (!file) {
    log("cannot write the score file: the league's or the BBS's name does not fit");
    return false;
  }
  const BsoNodeFiles hub = NodeFiles(c.outbound, c.address.zone, c.hub, Flavour::kNormal);
  const std::string name =
      QueuedPrefix(c) + std::to_string(sequence) + std::string(kScoreFileExtension);
  // Queueing comes before the state is written: when it fails, the kept file and its sequence stay
  // as they were.
  if (!QueueForNode(hub, name, QueuedPrefix(c), *file, log)) return false;
  return WriteWhole(StatePath(c.address), *file, log) && ok;
}

bool RunHub(const LeagueConfig& c, const std::string& secretKey, int64_t now, const LogLine& log) {
  platform::EnsureFolder(kLeagueStateFolder);
  auto keyOf = [&](const FtnAddress& a) { return c.KeyFor(a); };
  const auto arrived = ArrivedLeagueFiles(c.inbound, kScoreFileExtension);
  auto intake = SortArrivals<ScoreFile>(
      arrived, [&](std::string_view bytes) { return ReadScoreFile(bytes, c.league, keyOf); },
      [&](const FtnAddress& from) -> std::optional<uint64_t> {
        const auto key = c.KeyFor(from);
        const auto kept = key ? KeptScores(c, from, *key) : std::nullopt;
        if (kept) return kept->sequence;
        return std::nullopt;
      });
  for (const auto& [name, refusal] : intake.refused) RefuseArrival(c.inbound, name, refusal, log);
  for (const std::string& name : intake.superseded) RemoveArrival(c, name);
  bool ok = true;
  for (const auto& [name, scores] : intake.taken) {
    // When the write fails, the arrival stays in the inbound and the merge below uses the scores
    // kept before, if any.
    if (WriteWhole(StatePath(scores.from), BytesOf(arrived, name), log)) {
      RemoveArrival(c, name);
    } else {
      ok = false;
    }
  }

  // The hub's own last table gives the last sequence: with 5000 there and a clock at 1000 the new
  // one is 5001.
  const auto last = KeptTable();
  const uint64_t sequence = NextSequence(last ? last->sequence : 0, now);
  std::vector<ScoreFile> all{OwnScores(c, sequence, now)};
  // Going by the configured members leaves out a BBS that is no longer listed, even if its file is
  // still in LEAGUE.
  for (const LeagueMember& m : c.members) {
    if (m.address == c.address) continue;
    if (auto kept = KeptScores(c, m.address, m.publicKey)) all.push_back(std::move(*kept));
  }
  LeagueTable table = MergeScores(all);
  table.league = c.league;
  table.from = c.address;
  table.sequence = sequence;
  table.time = now;
  const auto file = WriteLeagueTable(table, secretKey);
  if (!file) {
    log("cannot write the league table: the league's name does not fit");
    return false;
  }
  ok = WriteWhole(kLeagueTableName, *file, log) && ok;
  const std::string name =
      QueuedPrefix(c) + std::to_string(sequence) + std::string(kTableFileExtension);
  for (const LeagueMember& m : c.members) {
    if (m.address == c.address) continue;
    // Hold mail waits for the member to call, while a member's scores go out as normal mail.
    const BsoNodeFiles node = NodeFiles(c.outbound, c.address.zone, m.address, Flavour::kHold);
    // The call stands before ok, so that each node is tried even when one before it failed.
    ok = QueueForNode(node, name, QueuedPrefix(c), *file, log) && ok;
  }
  return ok;
}

}  // namespace

std::string ReadSecretKey(const std::string& path, const LogLine& log) {
  std::string text;
  if (!platform::ReadWholeFile(path, text)) {
    log("cannot read the secret key file " + path + ": " + std::strerror(errno));
    return {};
  }
  if (!platform::IsOwnerOnlyFile(path)) {
    log("the secret key file " + path + " may be read by others: chmod 600 it");
    return {};
  }
  std::string key;
  const size_t at = text.find("SECRET_KEY=");
  if (at != std::string::npos) {
    // The 11 is the length of "SECRET_KEY="; substr cuts short when fewer than 128 characters
    // follow, and the check below then refuses the key.
    key = text.substr(at + 11, 128);
  } else {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) key = text.substr(first, 128);
  }
  if (!IsHex(key, 128)) {
    log("the secret key file " + path + " holds no secret key (128 hex digits)");
    return {};
  }
  return key;
}

bool RunLeagueCycle(const LeagueConfig& c, int64_t now, const LogLine& log) {
  const std::string secretKey = ReadSecretKey(c.secretKeyFile, log);
  if (secretKey.empty()) return false;
  // The hub's key is what league tables are checked with, so a member must not sign with it too.
  if (c.role == LeagueRole::kMember && PublicKeyOf(secretKey) == c.hubKey) {
    log("the member's secret key is the hub's: every BBS makes a key pair of its own");
    return false;
  }
  return c.role == LeagueRole::kHub ? RunHub(c, secretKey, now, log)
                                    : RunMember(c, secretKey, now, log);
}

}  // namespace league

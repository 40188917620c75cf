/*
 * Writes the league table as signed text and reads it back. Parse checks the size, the split into
 * body and signature and then the lines of the body, and hands back the table together with the
 * signed text. ReadLeagueTable goes on to check the league, the sender's key and the signature,
 * while ParseLeagueTable stops after the form. The writer and Parse must agree on the lines and
 * their order.
 */
#include "league/league_table.h"

#include <algorithm>

#include "league/body_lines.h"
#include "league/signature.h"
#include "league/signed_text.h"

namespace league {
namespace {

constexpr std::string_view kTableKind = "TAVDOR LEAGUE TABLE 1";

// The signed text travels with the table because the sender, and with it the key, is known only
// after the body has been parsed.
struct ParsedTable {
  LeagueTable table;
  SignedText signedText;
};

FileReading<ParsedTable> Parse(std::string_view bytes) {
  if (bytes.size() > kMaxLeagueFileSize) return {std::nullopt, Refusal::kTooLarge};
  const auto signedText = SplitSignedText(bytes);
  if (!signedText) return {std::nullopt, Refusal::kTruncated};
  const FileReading<ParsedTable> malformed{std::nullopt, Refusal::kMalformed};

  BodyLines lines(signedText->body);
  LeagueTable t;
  if (lines.Next() != kTableKind) return malformed;
  const auto leagueName = lines.Field("League");
  const auto from = lines.Field("From");
  const auto sequence = lines.NumberField("Sequence", UINT64_MAX);
  const auto time = lines.NumberField("Time", INT64_MAX);
  // The file's size bounds the count too: an entry line takes more than eight bytes, so a larger
  // count could not be true.
  const auto bbsCount = lines.NumberField("Bbses", kMaxLeagueFileSize / 8);
  if (!leagueName || !from || !sequence || !time || !bbsCount) return malformed;
  const auto address = ParseFtnAddress(*from);
  if (!address) return malformed;
  t.league = std::string(*leagueName);
  t.from = *address;
  t.sequence = *sequence;
  t.time = static_cast<int64_t>(*time);
  for (uint64_t i = 0; i < *bbsCount; ++i) {
    const auto line = lines.Next();
    if (!line || !line->starts_with("B ")) return malformed;
    std::string_view rest = line->substr(2);
    const auto word = TakeWord(rest);
    const auto bbs = word ? ParseFtnAddress(*word) : std::nullopt;
    if (!bbs || !IsLeagueName(rest, kMaxBbsName)) return malformed;
    t.bbses.push_back({*bbs, std::string(rest)});
  }
  const auto count = lines.NumberField("Players", kMaxLeagueFileSize / 8);
  if (!count) return malformed;
  for (uint64_t i = 0; i < *count; ++i) {
    const auto line = lines.Next();
    if (!line || !line->starts_with("P ")) return malformed;
    // Three words are taken off the front and what is left is the name, so it may hold spaces: "12
    // 3 1:1/2 John Doe" leaves "John Doe".
    std::string_view rest = line->substr(2);
    const auto wonWord = TakeWord(rest);
    const auto lostWord = TakeWord(rest);
    const auto bbsWord = TakeWord(rest);
    if (!wonWord || !lostWord || !bbsWord) return malformed;
    // The limit of 0xFFFF keeps the casts to uint16_t below from losing anything.
    const auto won = ParseDecimal(*wonWord, 0xFFFF);
    const auto lost = ParseDecimal(*lostWord, 0xFFFF);
    const auto bbs = ParseFtnAddress(*bbsWord);
    if (!won || !lost || !bbs || !IsLeagueName(rest, kMaxPlayerName)) return malformed;
    // The BBS list comes first in the file, so a player's address can be checked against it here.
    const bool listed = std::any_of(t.bbses.begin(), t.bbses.end(),
                                    [&](const LeagueBbs& b) { return b.address == *bbs; });
    if (!listed) return malformed;
    t.players.push_back(
        {{std::string(rest), static_cast<uint16_t>(*won), static_cast<uint16_t>(*lost)}, *bbs});
  }
  // Lines after the last counted player make the file malformed.
  if (!lines.AtEnd()) return malformed;
  return {ParsedTable{std::move(t), *signedText}, Refusal::kNone};
}

}  // namespace

std::string LeagueTable::BbsName(const FtnAddress& address) const {
  for (const LeagueBbs& b : bbses) {
    if (b.address == address) return b.name;
  }
  return {};
}

// Parse refuses a whole file for one BBS's or player's name that does not fit, so the writer gives
// nullopt then instead of leaving the entry out.
std::optional<std::string> WriteLeagueTable(const LeagueTable& t, std::string_view secretKeyHex) {
  if (!IsLeagueName(t.league, kMaxLeagueName)) return std::nullopt;
  std::string body = std::string(kTableKind) + "\n";
  body += "League: " + t.league + "\n";
  body += "From: " + FtnAddressText(t.from) + "\n";
  body += "Sequence: " + std::to_string(t.sequence) + "\n";
  body += "Time: " + std::to_string(t.time) + "\n";
  body += "Bbses: " + std::to_string(t.bbses.size()) + "\n";
  for (const LeagueBbs& b : t.bbses) {
    if (!IsLeagueName(b.name, kMaxBbsName)) return std::nullopt;
    body += "B " + FtnAddressText(b.address) + " " + b.name + "\n";
  }
  body += "Players: " + std::to_string(t.players.size()) + "\n";
  for (const TablePlayer& p : t.players) {
    if (!IsLeagueName(p.player.name, kMaxPlayerName)) return std::nullopt;
    body += "P " + std::to_string(p.player.won) + " " + std::to_string(p.player.lost) + " " +
            FtnAddressText(p.bbs) + " " + p.player.name + "\n";
  }
  return SignedFile(body, secretKeyHex);
}

FileReading<LeagueTable> ReadLeagueTable(std::string_view bytes, std::string_view league,
                                         const KeyLookup& keys) {
  auto parsed = Parse(bytes);
  if (!parsed.file) return {std::nullopt, parsed.refusal};
  if (parsed.file->table.league != league) return {std::nullopt, Refusal::kOtherLeague};
  // The key is looked up by the sender the file itself names, so the table is handed out only
  // after the signature over the body has matched that key.
  const auto key = keys(parsed.file->table.from);
  if (!key) return {std::nullopt, Refusal::kUnknownSender};
  if (!SignatureValid(parsed.file->signedText.body, parsed.file->signedText.signature, *key)) {
    return {std::nullopt, Refusal::kForged};
  }
  return {std::move(parsed.file->table), Refusal::kNone};
}

std::optional<LeagueTable> ParseLeagueTable(std::string_view bytes) {
  auto parsed = Parse(bytes);
  if (!parsed.file) return std::nullopt;
  return std::move(parsed.file->table);
}

}  // namespace league

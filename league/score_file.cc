/*
 * Turns a score file into signed text and back. Writing checks the names, builds the body line by
 * line and has it signed as a whole. Reading goes the other way: size and signature line first,
 * then every body line in the order they were written, then the league, the sender's key and the
 * signature. The two functions must agree on field names and order, so a change to one needs the
 * same change in the other.
 */
#include "league/score_file.h"

#include "league/body_lines.h"
#include "league/signature.h"
#include "league/signed_text.h"

namespace league {
namespace {

constexpr std::string_view kScoresKind = "TAVDOR LEAGUE SCORES 1";

}  // namespace

std::optional<std::string> WriteScoreFile(const ScoreFile& s, std::string_view secretKeyHex) {
  // The names go into a format of one field per line, so a line feed inside one would add a line
  // of its own; IsLeagueName rules out control characters.
  if (!IsLeagueName(s.league, kMaxLeagueName) || !IsLeagueName(s.bbsName, kMaxBbsName)) {
    return std::nullopt;
  }
  std::string body = std::string(kScoresKind) + "\n";
  body += "League: " + s.league + "\n";
  body += "From: " + FtnAddressText(s.from) + "\n";
  body += "Bbs: " + s.bbsName + "\n";
  body += "Sequence: " + std::to_string(s.sequence) + "\n";
  body += "Time: " + std::to_string(s.time) + "\n";
  body += "Players: " + std::to_string(s.players.size()) + "\n";
  for (const LeaguePlayer& p : s.players) {
    if (!IsLeagueName(p.name, kMaxPlayerName)) return std::nullopt;
    body += "P " + std::to_string(p.won) + " " + std::to_string(p.lost) + " " + p.name + "\n";
  }
  return SignedFile(body, secretKeyHex);
}

FileReading<ScoreFile> ReadScoreFile(std::string_view bytes, std::string_view league,
                                     const KeyLookup& keys) {
  if (bytes.size() > kMaxLeagueFileSize) return {std::nullopt, Refusal::kTooLarge};
  const auto signedText = SplitSignedText(bytes);
  if (!signedText) return {std::nullopt, Refusal::kTruncated};
  const FileReading<ScoreFile> malformed{std::nullopt, Refusal::kMalformed};

  BodyLines lines(signedText->body);
  ScoreFile s;
  if (lines.Next() != kScoresKind) return malformed;
  const auto leagueName = lines.Field("League");
  const auto from = lines.Field("From");
  const auto bbs = lines.Field("Bbs");
  const auto sequence = lines.NumberField("Sequence", UINT64_MAX);
  // The limit is that of a signed number, so the cast to int64_t below keeps the value.
  const auto time = lines.NumberField("Time", INT64_MAX);
  // Every player takes at least 8 bytes, so a count beyond the size is a lie.
  const auto count = lines.NumberField("Players", kMaxLeagueFileSize / 8);
  if (!leagueName || !from || !bbs || !sequence || !time || !count) return malformed;
  const auto address = ParseFtnAddress(*from);
  if (!address || !IsLeagueName(*bbs, kMaxBbsName)) return malformed;
  s.league = std::string(*leagueName);
  s.from = *address;
  s.bbsName = std::string(*bbs);
  s.sequence = *sequence;
  s.time = static_cast<int64_t>(*time);
  for (uint64_t i = 0; i < *count; ++i) {
    auto line = lines.Next();
    if (!line || !line->starts_with("P ")) return malformed;
    // The name comes last because it may hold blanks: "P 12 3 John Doe" gives the words "12" and
    // "3" and leaves "John Doe" in rest.
    std::string_view rest = line->substr(2);
    const auto wonWord = TakeWord(rest);
    const auto lostWord = TakeWord(rest);
    if (!wonWord || !lostWord) return malformed;
    // The limit 0xFFFF keeps the casts to uint16_t below from cutting a number.
    const auto won = ParseDecimal(*wonWord, 0xFFFF);
    const auto lost = ParseDecimal(*lostWord, 0xFFFF);
    if (!won || !lost || !IsLeagueName(rest, kMaxPlayerName)) return malformed;
    s.players.push_back(
        {std::string(rest), static_cast<uint16_t>(*won), static_cast<uint16_t>(*lost)});
  }
  // Lines beyond the announced count of players make the file malformed too.
  if (!lines.AtEnd()) return malformed;

  if (s.league != league) return {std::nullopt, Refusal::kOtherLeague};
  // The key depends on the address the file itself claims, so the fields are parsed before the
  // signature is checked. Nothing parsed leaves this function until that check has passed.
  const auto key = keys(s.from);
  if (!key) return {std::nullopt, Refusal::kUnknownSender};
  if (!SignatureValid(signedText->body, signedText->signature, *key)) {
    return {std::nullopt, Refusal::kForged};
  }
  return {std::move(s), Refusal::kNone};
}

}  // namespace league

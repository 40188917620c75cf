// The score file and the league table: what is written reads back the same, and every way a
// file can be wrong is refused with its own reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/league_table.h"
#include "league/score_file.h"
#include "league/signature.h"
#include "league/signed_text.h"

namespace league {
namespace {

// Made once per run, so that files signed in one place verify against the key that Keys() hands
// out in another.
const KeyPair& MemberKeys() {
  static const KeyPair keys = NewKeyPair();
  return keys;
}
const KeyPair& HubKeys() {
  static const KeyPair keys = NewKeyPair();
  return keys;
}

const FtnAddress kHub{1, 1, 1, 0};
const FtnAddress kMember{1, 1, 2, 0};
const FtnAddress kPoint{2, 5020, 999, 1};

// Knows the member and the hub only. Any other address, kPoint included, gives nullopt, which the
// readers must report as an unknown sender.
KeyLookup Keys() {
  return [](const FtnAddress& a) -> std::optional<std::string> {
    if (a == kMember) return MemberKeys().publicKey;
    if (a == kHub) return HubKeys().publicKey;
    return std::nullopt;
  };
}

// The counts touch both ends of the 16-bit range, 0 and 65535, and the last name is made of bytes
// outside ASCII, so a reader that narrows either fails the round trip.
ScoreFile SampleScores() {
  return {"Test League",
          kMember,
          "Second BBS",
          1767448800,
          1767448801,
          {{"John Doe", 12, 3}, {"Jane O'Roe-Smith", 65535, 0}, {"\xc7\xfc\xe9", 0, 65535}}};
}

// The players stand in falling order of their first number (12, 4, 1), and each one's address is
// among the listed BBSes, as the reader demands.
LeagueTable SampleTable() {
  LeagueTable t{"Test League", kHub, 42, 1767448900, {}, {}};
  t.bbses = {{kHub, "Hub BBS"}, {kMember, "Second BBS"}, {kPoint, "A Point"}};
  t.players = {{{"John Doe", 12, 3}, kMember}, {{"Hal", 4, 0}, kHub}, {{"Pat", 1, 9}, kPoint}};
  return t;
}

std::string SignedScores(const ScoreFile& s, const std::string& key = MemberKeys().secretKey) {
  return WriteScoreFile(s, key).value();
}

TEST(ScoreFile, WrittenFilesReadBackTheSame) {
  // A file without players is valid too and must round-trip like a full one.
  ScoreFile empty = SampleScores();
  empty.players.clear();
  for (const ScoreFile& s : {SampleScores(), empty}) {
    const auto reading = ReadScoreFile(SignedScores(s), "Test League", Keys());
    EXPECT_EQ(reading.refusal, Refusal::kNone);
    ASSERT_TRUE(reading.file.has_value());
    EXPECT_EQ(*reading.file, s);
  }
}

TEST(LeagueTable, WrittenTablesReadBackTheSameInRankOrder) {
  const std::string bytes = WriteLeagueTable(SampleTable(), HubKeys().secretKey).value();
  const auto reading = ReadLeagueTable(bytes, "Test League", Keys());
  EXPECT_EQ(reading.refusal, Refusal::kNone);
  ASSERT_TRUE(reading.file.has_value());
  EXPECT_EQ(*reading.file, SampleTable());
  // Parsing without a key lookup must give the same table as the checked reading.
  EXPECT_EQ(ParseLeagueTable(bytes), SampleTable());
  EXPECT_EQ(reading.file->BbsName(kPoint), "A Point");
  // An address that is not in the table gives an empty name, not a failure.
  EXPECT_EQ(reading.file->BbsName({1, 1, 9, 0}), "");
}

// Replaces the first occurrence of from in the body and signs the result again with the
// member's key: a well-signed file whose content is wrong.
std::string Resigned(const std::string& from, const std::string& to) {
  std::string bytes = SignedScores(SampleScores());
  std::string body(SplitSignedText(bytes)->body);
  const size_t at = body.find(from);
  // Reports a mistyped search text by name; replace would then throw, as at is npos.
  EXPECT_NE(at, std::string::npos) << from;
  body.replace(at, from.size(), to);
  return SignedFile(body, MemberKeys().secretKey).value();
}

TEST(ScoreFile, EveryFaultIsRefusedWithItsReason) {
  const std::string good = SignedScores(SampleScores());
  std::string flipped = good;
  // Only the body changes and the old signature stays, so the file still reads line by line but no
  // longer verifies.
  flipped[flipped.find("John")] = 'j';
  ScoreFile stranger = SampleScores();
  // Signed with the member's real key, but for an address without one, so the refusal must be for
  // the sender and not for the signature.
  stranger.from = {1, 1, 7, 0};
  // Keeps the header up to the first player line, then adds 13-byte lines until the size passes
  // the limit. The player count and the signature added below are wrong as well, so the expected
  // kTooLarge shows that size is judged before either.
  std::string huge = good.substr(0, good.find("P "));
  while (huge.size() <= kMaxLeagueFileSize) huge += "P 1 1 Filler\n";
  struct Case {
    const char* what;
    std::string bytes;
    Refusal refusal;
  };
  // The rows built with Resigned carry a valid signature, so the content alone can cause the
  // refusal. "Players: 4" runs out of lines and "Players: 2" leaves one over: the count must match
  // exactly. 65536 is one more than the 65535 that the sample gets through.
  const std::vector<Case> cases = {
      {"empty", "", Refusal::kTruncated},
      {"cut in the signature", good.substr(0, good.size() - 10), Refusal::kTruncated},
      {"cut before the last line end", good.substr(0, good.size() - 1), Refusal::kTruncated},
      {"cut in the body", good.substr(0, good.size() / 2), Refusal::kTruncated},
      {"over 1 MB", huge + "Signature: " + std::string(128, '0') + "\n", Refusal::kTooLarge},
      {"another kind of file", Resigned("SCORES", "TABLE"), Refusal::kMalformed},
      {"a field out of order", Resigned("Bbs: ", "Bbz: "), Refusal::kMalformed},
      {"a bad address", Resigned("From: 1:1/2", "From: 1:1"), Refusal::kMalformed},
      {"points beyond 16 bits", Resigned("P 12 ", "P 65536 "), Refusal::kMalformed},
      {"a negative count", Resigned("P 12 3", "P 12 -3"), Refusal::kMalformed},
      {"fewer players than counted", Resigned("Players: 3", "Players: 4"), Refusal::kMalformed},
      {"more players than counted", Resigned("Players: 3", "Players: 2"), Refusal::kMalformed},
      {"a control character in a name", Resigned("John", "Jo\x1b[2Jn"), Refusal::kMalformed},
      {"a name too long", Resigned("John Doe", std::string(28, 'x')), Refusal::kMalformed},
      {"a missing name", Resigned(" John Doe", " "), Refusal::kMalformed},
      {"a huge player count", Resigned("Players: 3", "Players: 99999999999"), Refusal::kMalformed},
      {"another league", Resigned("Test League", "Test Leaguf"), Refusal::kOtherLeague},
      {"an unknown sender", SignedScores(stranger), Refusal::kUnknownSender},
      {"signed by another key", SignedScores(SampleScores(), NewKeyPair().secretKey),
       Refusal::kForged},
      {"changed after signing", flipped, Refusal::kForged},
  };
  for (const Case& c : cases) {
    const auto reading = ReadScoreFile(c.bytes, "Test League", Keys());
    EXPECT_EQ(reading.refusal, c.refusal) << c.what;
    // A refused file must give no content at all, not even the part that did read.
    EXPECT_FALSE(reading.file.has_value()) << c.what;
  }
}

TEST(LeagueTable, EveryFaultIsRefusedWithItsReason) {
  const std::string good = WriteLeagueTable(SampleTable(), HubKeys().secretKey).value();
  auto resigned = [&](const std::string& from, const std::string& to) {
    std::string body(SplitSignedText(good)->body);
    // The text searched for must be in the table, since replace throws when find gives npos.
    body.replace(body.find(from), from.size(), to);
    return SignedFile(body, HubKeys().secretKey).value();
  };
  LeagueTable fromMember = SampleTable();
  // Signed by the hub's own key, yet the lookup holds none for 1:1/8, so it is the address that
  // fails.
  fromMember.from = {1, 1, 8, 0};
  struct Case {
    const char* what;
    std::string bytes;
    Refusal refusal;
  };
  // Cutting 70 characters ends the file inside its 128-digit signature. The score file is genuine
  // and correctly signed, and is refused only for being the wrong kind. In the last row the table
  // names the hub as its sender, so the member's signature is held against the hub's key and
  // fails.
  const std::vector<Case> cases = {
      {"cut short", good.substr(0, good.size() - 70), Refusal::kTruncated},
      {"a player of a BBS not listed", resigned("P 1 9 2:5020/999.1", "P 1 9 2:5020/999.2"),
       Refusal::kMalformed},
      {"fewer BBSes than counted", resigned("Bbses: 3", "Bbses: 4"), Refusal::kMalformed},
      {"a BBS name with a control character", resigned("Hub BBS", "Hub\aBBS"), Refusal::kMalformed},
      {"a score file", SignedScores(SampleScores()), Refusal::kMalformed},
      {"another league", resigned("Test League", "Other"), Refusal::kOtherLeague},
      {"not from a known address", WriteLeagueTable(fromMember, HubKeys().secretKey).value(),
       Refusal::kUnknownSender},
      {"signed by the member", WriteLeagueTable(SampleTable(), MemberKeys().secretKey).value(),
       Refusal::kForged},
  };
  for (const Case& c : cases) {
    const auto reading = ReadLeagueTable(c.bytes, "Test League", Keys());
    EXPECT_EQ(reading.refusal, c.refusal) << c.what;
    EXPECT_FALSE(reading.file.has_value()) << c.what;
  }
}

TEST(LeagueFiles, NamesThatDoNotFitTheFormatAreNotWritten) {
  // Empty, a blank at either end, a line break, and 28 characters, the length the reader refuses
  // as well. Writing such a name would produce a file that does not read back.
  for (const std::string& name : {std::string(""), std::string(" Lead"), std::string("Tail "),
                                  std::string("A\nB"), std::string(28, 'n')}) {
    // A fresh copy each round, so that one bad name is the only fault.
    ScoreFile s = SampleScores();
    s.players[0].name = name;
    EXPECT_FALSE(WriteScoreFile(s, MemberKeys().secretKey).has_value()) << name;
    LeagueTable t = SampleTable();
    t.players[0].player.name = name;
    EXPECT_FALSE(WriteLeagueTable(t, HubKeys().secretKey).has_value()) << name;
  }
  ScoreFile s = SampleScores();
  s.bbsName = "Bad\rName";
  EXPECT_FALSE(WriteScoreFile(s, MemberKeys().secretKey).has_value());
  // An unusable key also gives an empty result, so callers have one kind of failure to handle.
  EXPECT_FALSE(WriteScoreFile(SampleScores(), "not a key").has_value());
}

TEST(Signature, OnlyTheExactTextAndKeyVerify) {
  const KeyPair keys = NewKeyPair();
  // The public key can be worked out from the secret one, so the secret key alone is enough to
  // restore the pair.
  EXPECT_EQ(PublicKeyOf(keys.secretKey), keys.publicKey);
  const std::string sig = SignText("league", keys.secretKey).value();
  EXPECT_TRUE(SignatureValid("league", sig, keys.publicKey));
  EXPECT_FALSE(SignatureValid("League", sig, keys.publicKey));
  EXPECT_FALSE(SignatureValid("league", sig, NewKeyPair().publicKey));
  // One byte short, as two hex digits make a byte; the next check has the right length but no hex
  // digits. Both must give false rather than fail in some other way.
  EXPECT_FALSE(SignatureValid("league", sig.substr(2), keys.publicKey));
  EXPECT_FALSE(SignatureValid("league", std::string(128, 'z'), keys.publicKey));
  EXPECT_NE(NewKeyPair().secretKey, keys.secretKey);
}

}  // namespace
}  // namespace league

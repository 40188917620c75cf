/*
 * Checks how arrived score files are sorted into taken, superseded and refused. The files are
 * written and signed with one key pair and go through ReadScoreFile. The last sequence is a plain
 * number for node 2 and none for other nodes.
 */
#include "league/league_intake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/signature.h"

namespace league {
namespace {

// The pair is made once, on the first call: with a new pair for each call, files signed earlier
// would not match the public key given to the reader.
const KeyPair& Keys() {
  static const KeyPair keys = NewKeyPair();
  return keys;
}

ArrivedFile Arrival(const std::string& name, uint16_t node, uint64_t sequence) {
  ScoreFile s{"L", {1, 1, node, 0}, "BBS", sequence, 0, {{"P" + std::to_string(sequence), 1, 0}}};
  const std::string bytes = WriteScoreFile(s, Keys().secretKey).value();
  return {name, bytes.size(), bytes};
}

Intake<ScoreFile> Sort(const std::vector<ArrivedFile>& arrived, uint64_t lastOfNode2) {
  return SortArrivals<ScoreFile>(
      arrived,
      [](std::string_view bytes) {
        return ReadScoreFile(bytes, "L", [](const FtnAddress&) { return Keys().publicKey; });
      },
      [&](const FtnAddress& a) -> std::optional<uint64_t> {
        if (a.node == 2) return lastOfNode2;
        return std::nullopt;
      });
}

TEST(LeagueIntake, TheNewestOfEachSenderIsTakenOlderOnesSupersededReplaysRefused) {
  ArrivedFile large = Arrival("large.tvs", 3, 1);
  large.size = kMaxLeagueFileSize + 1;  // bigger on disk than what was read
  ArrivedFile broken = Arrival("broken.tvs", 3, 2);
  // Only the last byte is gone, and that is enough to be refused as truncated.
  broken.bytes.pop_back();
  const auto intake =
      Sort({Arrival("a.tvs", 2, 11), Arrival("b.tvs", 2, 13), Arrival("c.tvs", 2, 12),
            Arrival("d.tvs", 2, 10), Arrival("e.tvs", 2, 9), Arrival("f.tvs", 3, 5),
            Arrival("bad\x1bname.tvs", 3, 6), large, broken},
           10);
  // Node 2 sends 11, 13, 12, 10 and 9 with 10 as its last: 13 replaces 11, 12 is older than 13,
  // and 10 and 9 are replays. Node 3 has one good file, 5.
  ASSERT_EQ(intake.taken.size(), 2u);
  EXPECT_EQ(intake.taken[0].first, "b.tvs");
  EXPECT_EQ(intake.taken[0].second.sequence, 13u);
  EXPECT_EQ(intake.taken[1].first, "f.tvs");
  EXPECT_EQ(intake.superseded, (std::vector<std::string>{"a.tvs", "c.tvs"}));
  EXPECT_EQ(intake.refused, (std::vector<std::pair<std::string, Refusal>>{
                                {"d.tvs", Refusal::kReplay},
                                {"e.tvs", Refusal::kReplay},
                                {"bad\x1bname.tvs", Refusal::kBadFileName},
                                {"large.tvs", Refusal::kTooLarge},
                                {"broken.tvs", Refusal::kTruncated}}));
}

TEST(LeagueIntake, NothingTakenBeforeMeansNoReplay) {
  // Sequence 1 from node 3 is taken because there is no last sequence for it; the 0 belongs to
  // node 2 alone.
  const auto intake = Sort({Arrival("a.tvs", 3, 1)}, 0);
  ASSERT_EQ(intake.taken.size(), 1u);
  EXPECT_TRUE(intake.refused.empty());
}

}  // namespace
}  // namespace league

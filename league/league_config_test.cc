/*
 * Feeds whole settings files to ParseLeagueConfig as text and checks the fields, the key lookup
 * and the exact wording of each problem. Member() and Hub() build one good file for each role, and
 * the fault cases are mostly those files with a line added or taken out. A last test reads the
 * sample file from disk.
 */
#include "league/league_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace league {
namespace {

const std::string kKeyA(64, 'a');
// Upper case on purpose: the hub test expects it back in lower case.
const std::string kKeyB = std::string(63, 'B') + "1";

std::string Member() {
  return "; a member\r\nLEAGUE = Fido League\nADDRESS=1:1/2\nBBS=Second BBS\nROLE=member\n"
         "HUB=1:1/1\n  outbound=/var/spool/ftn/outb\nINBOUND=/var/spool/ftn/inb\n# done\n\n"
         "HUB_KEY=" +
         kKeyA + "\n";
}

std::string Hub() {
  return "LEAGUE=Fido League\nADDRESS=1:1/1\nBBS=Hub\nROLE=HUB\nHUB=1:1/1\nOUTBOUND=o\n"
         "INBOUND=i\nSECRET_KEY_FILE=/etc/tavdor/hub.key\nMEMBER=1:1/2 " +
         kKeyA + "\nMEMBER=1:1/3\t" + kKeyB + "\n";
}

TEST(LeagueConfig, AMembersFileReadsWithTheHubsKey) {
  const auto reading = ParseLeagueConfig(Member());
  ASSERT_TRUE(reading.config.has_value()) << reading.problem;
  const LeagueConfig& c = *reading.config;
  EXPECT_EQ(c.league, "Fido League");
  EXPECT_EQ(c.address, (FtnAddress{1, 1, 2, 0}));
  EXPECT_EQ(c.bbsName, "Second BBS");
  EXPECT_EQ(c.role, LeagueRole::kMember);
  EXPECT_EQ(c.hub, (FtnAddress{1, 1, 1, 0}));
  EXPECT_EQ(c.outbound, "/var/spool/ftn/outb");
  EXPECT_EQ(c.inbound, "/var/spool/ftn/inb");
  EXPECT_EQ(c.secretKeyFile, "TAVLEAG.KEY");
  EXPECT_EQ(c.KeyFor({1, 1, 1, 0}), kKeyA);
  // A member holds no key for a fellow member, only for the hub.
  EXPECT_EQ(c.KeyFor({1, 1, 3, 0}), std::nullopt);
}

TEST(LeagueConfig, AHubsFileListsEveryMembersKeyInLowerCase) {
  const auto reading = ParseLeagueConfig(Hub());
  ASSERT_TRUE(reading.config.has_value()) << reading.problem;
  const LeagueConfig& c = *reading.config;
  EXPECT_EQ(c.role, LeagueRole::kHub);
  EXPECT_EQ(c.secretKeyFile, "/etc/tavdor/hub.key");
  ASSERT_EQ(c.members.size(), 2u);
  EXPECT_EQ(c.KeyFor({1, 1, 2, 0}), kKeyA);
  EXPECT_EQ(c.KeyFor({1, 1, 3, 0}), std::string(63, 'b') + "1");
  EXPECT_EQ(c.KeyFor({1, 1, 1, 0}), std::nullopt);  // the hub takes no score file of its own
}

TEST(LeagueConfig, EveryFaultNamesItsLineOrTheMissingSetting) {
  auto without = [](std::string text, const std::string& line) {
    // The extra character is the LF, so no blank line stays behind. The line must be in the text:
    // erase throws when find gives npos.
    text.erase(text.find(line), line.size() + 1);
    return text;
  };
  struct Case {
    std::string text;
    std::string problem;
  };
  // The last two rows append a second HUB line, which replaces the first. The line itself reads
  // well, so the fault shows only in the final check against ADDRESS and the message has no line
  // number.
  const std::vector<Case> cases = {
      {Member() + "NOEQUALS\n", "line 12: no NAME=VALUE"},
      {Member() + "COLOUR=red\n", "line 12: unknown setting COLOUR"},
      {"ADDRESS=1:1\n", "line 1: not an address zone:net/node[.point]"},
      {"ROLE=boss\n", "line 1: ROLE is MEMBER or HUB"},
      {"HUB_KEY=abc\n", "line 1: a public key is 64 hex digits"},
      {"LEAGUE=\n", "line 1: the league's name"},
      {"BBS=Tab\tName\n", "line 1: the BBS's name"},
      {"MEMBER=1:1/2\n", "line 1: MEMBER=<address> <64 hex digits>"},
      {Hub() + "MEMBER=1:1/2 " + kKeyB + "\n", "line 11: that member is listed twice"},
      {without(Member(), "BBS=Second BBS"), "no BBS= line"},
      {without(Member(), "INBOUND=/var/spool/ftn/inb"), "no INBOUND= line"},
      {without(Member(), "HUB_KEY=" + kKeyA), "no HUB_KEY= line (a member needs the hub's key)"},
      {Member() + "HUB=1:1/2\n", "a member's HUB= is another BBS's address"},
      {Hub() + "HUB=1:1/9\n", "the hub's HUB= is its own ADDRESS="},
  };
  for (const Case& c : cases) {
    const auto reading = ParseLeagueConfig(c.text);
    EXPECT_FALSE(reading.config.has_value()) << c.text;
    EXPECT_EQ(reading.problem, c.problem) << c.text;
  }
}

}  // namespace
}  // namespace league

namespace league {
namespace {

TEST(LeagueConfig, TheShippedSampleReadsAsAMember) {
  std::ifstream in(SAMPLE_LEAGUE_FILE, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops here when the file could not be opened, which would otherwise look like a missing
  // setting.
  ASSERT_FALSE(text.empty());
  const auto reading = ParseLeagueConfig(text);
  ASSERT_TRUE(reading.config.has_value()) << reading.problem;
  EXPECT_EQ(reading.config->role, LeagueRole::kMember);
  EXPECT_EQ(reading.config->secretKeyFile, kDefaultSecretKeyFile);
}

}  // namespace
}  // namespace league

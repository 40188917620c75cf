// The league program's spool handling on real folders: the busy flag, the flow file, the bad
// folder, the secret key file.
#include "league/run/league_cycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/rankings_file.h"
#include "league/run/league_spool.h"
#include "league/league_table.h"
#include "league/signature.h"
#include "platform/spool_folder.h"
#include "platform/temp_folder.h"

namespace league {
namespace {

namespace fs = std::filesystem;

// Every test gets its own temporary folder and an empty log. Hub() only works out the paths of the
// node's files; the outbound folder itself appears when QueueForNode makes it.
struct SpoolTest : testing::Test {
  TempFolder folder;
  std::vector<std::string> log;
  LogLine Log() {
    // The lambda holds this, so it must not outlive the fixture. It stores a copy of the line,
    // since a string_view does not own its text.
    return [this](std::string_view line) { log.emplace_back(line); };
  }
  BsoNodeFiles Hub() { return NodeFiles(folder / "outb", 1, {1, 1, 1, 0}, Flavour::kNormal); }
};

TEST_F(SpoolTest, AQueuedFileReplacesTheOlderOneAndLeavesTheFlagFree) {
  const BsoNodeFiles hub = Hub();
  ASSERT_TRUE(QueueForNode(hub, "tav-1-1-2-0-5.tvs", "tav-1-1-2-0-", "first", Log()));
  // A foreign entry is put after our own, so the test can tell taking off one stale entry from
  // writing the flow file anew.
  folder.Write(hub.flow, folder.Read(hub.flow) + "^/mail/other.pkt\r\n");
  ASSERT_TRUE(QueueForNode(hub, "tav-1-1-2-0-6.tvs", "tav-1-1-2-0-", "second", Log()));
  // The first entry matched the prefix and is gone, the foreign one is kept byte for byte, and the
  // new one stands last.
  EXPECT_EQ(folder.Read(hub.flow), "^/mail/other.pkt\r\n^" + hub.folder + "tav-1-1-2-0-6.tvs\r\n");
  EXPECT_EQ(folder.Read(hub.folder + "tav-1-1-2-0-6.tvs"), "second");
  EXPECT_FALSE(fs::exists(hub.folder + "tav-1-1-2-0-5.tvs"));
  EXPECT_FALSE(fs::exists(hub.busy));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(hub.folder)) names.push_back(e.path().filename());
  // A directory_iterator promises no order, hence the sort. Comparing the whole list also shows
  // that no ".tmp" file stays behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"00010001.flo", "tav-1-1-2-0-6.tvs"}));
  EXPECT_TRUE(log.empty());
}

// The test plays the mailer by taking the flag itself. This works because a second taking fails
// even within the same process.
TEST_F(SpoolTest, ANodeTheMailerHoldsIsLeftAloneUntilTheNextRun) {
  const BsoNodeFiles hub = Hub();
  ASSERT_TRUE(QueueForNode(hub, "tav-1-1-2-0-5.tvs", "tav-1-1-2-0-", "first", Log()));
  const std::string flow = folder.Read(hub.flow);
  ASSERT_TRUE(platform::TakeBusyFlag(hub.busy));
  EXPECT_FALSE(platform::TakeBusyFlag(hub.busy)) << "a flag is taken once";
  EXPECT_FALSE(QueueForNode(hub, "tav-1-1-2-0-6.tvs", "tav-1-1-2-0-", "second", Log()));
  EXPECT_EQ(folder.Read(hub.flow), flow);
  EXPECT_FALSE(fs::exists(hub.folder + "tav-1-1-2-0-6.tvs"));
  EXPECT_TRUE(fs::exists(hub.folder + "tav-1-1-2-0-5.tvs"));
  // QueueForNode must return before its DropBusyFlag when it did not get the flag; otherwise it
  // would free a node that another program is using.
  EXPECT_TRUE(fs::exists(hub.busy)) << "another program's flag stays";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("00010001.bsy is held"), std::string::npos) << log[0];
}

TEST_F(SpoolTest, RefusedFilesGoToBadUnderANameOfTheirOwn) {
  fs::create_directories(folder / "inb");
  // The same name is refused twice: the first copy takes bad/x.tvs, the second finds it there and
  // becomes bad/x.tvs.1.
  for (int i = 0; i < 2; ++i) {
    folder.Write(folder / "inb/x.tvs", "copy " + std::to_string(i));
    RefuseArrival(folder / "inb", "x.tvs", Refusal::kForged, Log());
  }
  // The name holds an escape byte followed by "[2J", the terminal sequence that clears the screen.
  // Only the escape byte is replaced by '?', so the harmless rest stays readable.
  folder.Write(folder / "inb/a\x1b[2Jb.tvs", "escape");
  RefuseArrival(folder / "inb", "a\x1b[2Jb.tvs", Refusal::kBadFileName, Log());
  EXPECT_EQ(folder.Read(folder / "inb/bad/x.tvs"), "copy 0");
  EXPECT_EQ(folder.Read(folder / "inb/bad/x.tvs.1"), "copy 1");
  EXPECT_EQ(folder.Read(folder / "inb/bad/a?[2Jb.tvs"), "escape");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "refused " + folder / "inb/x.tvs" +
                        ": not signed by the key of its sender's address; moved to " +
                        folder / "inb/bad/x.tvs");
  EXPECT_EQ(log[2].find('\x1b'), std::string::npos) << "no control character reaches the log";
}

TEST_F(SpoolTest, TheSecretKeyIsReadOnlyFromAFileOthersCannotRead) {
  const std::string key(128, 'c');
  // An empty problem means that only the returned key is compared; the log is not looked at for
  // such a case.
  struct Case {
    std::string content;
    fs::perms perms;
    std::string key;
    std::string problem;
  };
  const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  // The good cases are a key line among other lines and a bare key with blanks before it. The
  // refused ones are a sound key that the group or others may read, and a key one digit short
  // (127).
  const std::vector<Case> cases = {
      {"PUBLIC_KEY=" + std::string(64, 'd') + "\nSECRET_KEY=" + key + "\n", ownerOnly, key, ""},
      {"  " + key + "\n", fs::perms::owner_read, key, ""},
      {"SECRET_KEY=" + key + "\n", ownerOnly | fs::perms::group_read, "", "may be read by others"},
      {"SECRET_KEY=" + key + "\n", ownerOnly | fs::perms::others_read, "", "may be read by others"},
      {"SECRET_KEY=" + key.substr(1) + "\n", ownerOnly, "", "holds no secret key"},
  };
  for (const Case& c : cases) {
    log.clear();
    folder.Write(folder / "K", c.content);
    // The mode is set outright after writing, because the one a new file gets depends on the umask
    // of whoever runs the test.
    fs::permissions(folder / "K", c.perms);
    EXPECT_EQ(ReadSecretKey(folder / "K", Log()), c.key) << c.content;
    if (!c.problem.empty()) {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find(c.problem), std::string::npos) << log[0];
    }
    // The second case leaves the file read-only, so without the removal an ordinary user's next
    // Write could fail.
    fs::remove(folder / "K");
  }
  EXPECT_EQ(ReadSecretKey(folder / "missing", Log()), "");
}

}  // namespace
}  // namespace league

namespace league {
namespace {

// Whole cycles in-process, the mailer's part done by hand: every file a flow file lists moves
// to the other BBS's inbound, as binkd would send it.
struct CycleTest : testing::Test {
  TempFolder root;
  KeyPair hubKeys = NewKeyPair(), memberKeys = NewKeyPair();
  LeagueConfig hub, member;
  std::vector<std::string> log;
  // Seconds since 1970. Run passes the value and then adds one, so no two runs of a test share a
  // time.
  int64_t now = 1767448800;

  // Sets up two BBSes, the hub at node 1 and a member at node 2, each with its own folders and key
  // file, and each knowing the other's public key.
  void SetUp() override {
    for (const char* sub : {"hub/outb", "hub/inb", "member/outb", "member/inb"}) {
      fs::create_directories(root / sub);
    }
    auto config = [&](const std::string& name, LeagueRole role, uint16_t node,
                      const KeyPair& keys) {
      LeagueConfig c;
      c.league = "Cycle League";
      c.address = {1, 1, node, 0};
      c.bbsName = name + " BBS";
      c.role = role;
      c.hub = {1, 1, 1, 0};
      c.outbound = root / (name + "/outb");
      c.inbound = root / (name + "/inb");
      c.secretKeyFile = root / (name + "/TAVLEAG.KEY");
      root.Write(c.secretKeyFile, "SECRET_KEY=" + keys.secretKey + "\n");
      // ReadSecretKey refuses a key file that the group or others may read, so the mode has to be
      // narrowed before a cycle runs.
      fs::permissions(c.secretKeyFile, fs::perms::owner_read | fs::perms::owner_write);
      return c;
    };
    hub = config("hub", LeagueRole::kHub, 1, hubKeys);
    // The hub finds a sender's key by its address, so this address must equal the one config()
    // gives the member, 1:1/2.
    hub.members = {{{1, 1, 2, 0}, memberKeys.publicKey}};
    member = config("member", LeagueRole::kMember, 2, memberKeys);
    member.hubKey = hubKeys.publicKey;
  }

  bool Run(const LeagueConfig& c) {
    // The cycle keeps files such as TAVLEAG.TBL in the current folder, so each BBS runs from its
    // own. The current folder belongs to the whole process, so two of these runs cannot share it
    // in parallel threads.
    fs::current_path(root / (c.role == LeagueRole::kHub ? "hub" : "member"));
    const bool ok = RunLeagueCycle(c, now++, [this](std::string_view l) { log.emplace_back(l); });
    fs::current_path(root.Path());
    return ok;
  }

  // Moves every file of the outbound's flow files to the inbound, as one session would.
  static void Deliver(const std::string& outbound, const std::string& inbound) {
    for (const auto& e : fs::directory_iterator(outbound)) {
      const std::string ext = e.path().extension();
      if (ext != ".flo" && ext != ".hlo") continue;
      std::string flow = TempFolder::Read(e.path());
      // Takes the text between each '^' and the next '\r'. In "^/o/a.tvs\r\n" the caret is at 0
      // and the '\r' at 9, so 8 characters from position 1 give "/o/a.tvs". Stepping on by one
      // keeps the search from finding the same caret again.
      for (size_t at = 0; (at = flow.find('^', at)) != std::string::npos;) {
        const std::string path = flow.substr(at + 1, flow.find('\r', at) - at - 1);
        fs::rename(path, inbound + "/" + fs::path(path).filename().string());
        at += 1;
      }
      // The listed files have moved away, so a flow file left here would make the next Deliver
      // rename files that are gone, which throws.
      fs::remove(e.path());
    }
  }

  // Returns void because ASSERT_TRUE leaves the function with a plain return.
  void Record(const std::string& folder, const std::string& name, RankingOutcome outcome) {
    fs::current_path(root / folder);
    ASSERT_TRUE(UpdateRankings(name, outcome));
    fs::current_path(root.Path());
  }

  std::optional<LeagueTable> MembersTable() {
    return ParseLeagueTable(root.Read(root / "member/TAVLEAG.TBL"));
  }
};

TEST_F(CycleTest, AMembersPlayersReachTheTableAndAnOldTableIsNeverTakenAgain) {
  Record("member", "Mia Member", RankingOutcome::Win(2));
  Record("hub", "Hal Hub", RankingOutcome::Win(3));
  ASSERT_TRUE(Run(member));
  Deliver(member.outbound, hub.inbound);
  ASSERT_TRUE(Run(hub));
  Deliver(hub.outbound, member.inbound);
  const auto hubTables = fs::directory_iterator(member.inbound);
  // The bytes are kept before the member's run so that the same signed table can be sent again
  // later. Taking the first entry relies on the delivery having put just one file there.
  const std::string firstTable = root.Read(hubTables->path());
  ASSERT_TRUE(Run(member));
  auto table = MembersTable();
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->players.size(), 2u);
  EXPECT_EQ(table->players[0].player, (LeaguePlayer{"Hal Hub", 3, 0}));
  EXPECT_EQ(table->BbsName(table->players[1].bbs), "member BBS");
  // The message is evaluated only when the expectation fails, so log[0] is not touched while the
  // log is empty.
  EXPECT_TRUE(log.empty()) << log[0];

  // Two more points bring Mia from 2 to 4, past Hal's 3. The first place therefore tells the new
  // table from the old one.
  Record("member", "Mia Member", RankingOutcome::Win(2));
  ASSERT_TRUE(Run(member));
  Deliver(member.outbound, hub.inbound);
  ASSERT_TRUE(Run(hub));
  Deliver(hub.outbound, member.inbound);
  // The old table lies beside the new one in the same run. Its signature is still good, so only
  // its age can give it away.
  root.Write(member.inbound + "/tav-1-1-1-0-1.tvt", firstTable);
  ASSERT_TRUE(Run(member));
  table = MembersTable();
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->players[0].player, (LeaguePlayer{"Mia Member", 4, 0})) << "the newer table";
  EXPECT_EQ(root.Read(member.inbound + "/bad/tav-1-1-1-0-1.tvt"), firstTable);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("a replay"), std::string::npos) << log[0];
}

TEST_F(CycleTest, AMemberWhoseHubLinkIsBusyChangesNothingAndSendsOnTheNextRun) {
  Record("member", "Mia Member", RankingOutcome::Win(2));
  const BsoNodeFiles toHub = NodeFiles(member.outbound, 1, member.hub, Flavour::kNormal);
  ASSERT_TRUE(platform::TakeBusyFlag(toHub.busy));
  EXPECT_FALSE(Run(member));
  // A run that could not queue its file must leave no trace: neither a flow file nor the member's
  // own copy under LEAGUE, so the next run starts from the same state.
  EXPECT_FALSE(fs::exists(toHub.flow));
  EXPECT_FALSE(fs::exists(root / "member/LEAGUE/1-1-2-0.TVS"));
  platform::DropBusyFlag(toHub.busy);
  ASSERT_TRUE(Run(member));
  Deliver(member.outbound, hub.inbound);
  ASSERT_TRUE(Run(hub));
  const auto table = ParseLeagueTable(root.Read(root / "hub/TAVLEAG.TBL"));
  ASSERT_TRUE(table.has_value());
  // Only Mia is expected, since nothing was recorded in the hub's own folder.
  ASSERT_EQ(table->players.size(), 1u);
  EXPECT_EQ(table->players[0].player.name, "Mia Member");
}

}  // namespace
}  // namespace league

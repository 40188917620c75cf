// A league of three BBSes on one machine, carried by the real binkd from Debian: a hub 1:1/1
// and members 1:1/2 and 1:1/3, each with its own door folder, outbound, inbound and binkd
// listening on a loopback port. One league cycle (TAVLEAG on 2, binkd poll, TAVLEAG on the
// hub, poll, TAVLEAG on 3) brings 2's champion onto 3's League Champions screen; forged,
// replayed, truncated and oversized files in the hub's inbound go to bad/ while the table
// keeps everyone else; a member whose hub is down keeps its file queued and sends it on the
// next poll.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/rankings_file.h"
#include "league/league_table.h"
#include "league/score_file.h"
#include "league/signature.h"
#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"

namespace {

namespace fs = std::filesystem;

// SetUp skips the tests when nothing is installed at this path.
constexpr const char* kBinkd = "/usr/sbin/binkd";
// The longest a single wait may last, not a fixed delay: a wait ends as soon as its condition
// holds.
constexpr int kWaitMs = 30000;

// A port nobody listens on now: the system's pick for a socket bound to port 0.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  // The port in addr is still 0, so bind picks a free one and getsockname writes the choice back
  // into addr. A failure of either gives 0, which SetUp asserts against.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
    close(fd);
    return 0;
  }
  close(fd);
  return ntohs(addr.sin_port);
}

// The exit code stays -1 for a program that did not start or did not end in time, so a check for 0
// fails in those cases too.
struct Finished {
  int exitCode = -1;
  std::string output;
};

// A program run to its end in its folder, on a terminal of its own (binkd and TAVLEAG both
// write their reports there).
Finished RunIn(const std::string& folder, const std::string& path, std::vector<std::string> args) {
  e2e::ProgramOptions options;
  options.path = path;
  options.args = std::move(args);
  options.workingDirectory = folder;
  options.columns = 200;
  e2e::PtyProgram program(options);
  Finished run;
  if (!program.Started() || !program.WaitForExit(kWaitMs)) return run;
  run.exitCode = program.ExitCode();
  run.output = program.Received();
  return run;
}

// One system of the league. SetUp fills in the folder, port and keys; server is null before
// StartServer and after StopServer.
struct Bbs {
  Bbs(std::string bbsName, int number) : name(std::move(bbsName)), node(number) {}
  std::string name;
  int node = 0;
  std::string folder;
  int port = 0;
  league::KeyPair keys;
  std::unique_ptr<e2e::PtyProgram> server;

  std::string Outbound() const { return folder + "/outb"; }
  std::string Inbound() const { return folder + "/inb"; }
  std::string Address() const { return "1:1/" + std::to_string(node); }
};

class LeagueBinkdE2eTest : public ::testing::Test {
 protected:
  // Declared before the three systems, so it is destroyed after them and outlives any server they
  // still hold.
  TempFolder root;
  Bbs hub{"Hub Of The League", 1}, second{"Second BBS", 2}, third{"Third BBS", 3};

  // The work is split into three passes because the systems need each other's data: the hub's
  // configuration holds both members' public keys, and each member's holds the hub's key and port.
  // All folders, ports and keys must therefore exist before the first file is written, and all
  // files before a server starts.
  void SetUp() override {
    // A skip here leaves SetUp at once, but TearDown still runs, with no servers to stop.
    if (!fs::exists(kBinkd)) GTEST_SKIP() << "binkd is not installed (tools/install-deps.sh)";
    for (Bbs* bbs : {&hub, &second, &third}) {
      bbs->folder = root / ("bbs" + std::to_string(bbs->node));
      bbs->port = FreeLoopbackPort();
      ASSERT_NE(bbs->port, 0);
      for (const char* sub : {"", "/outb", "/inb", "/inb-unsecure", "/tmp"}) {
        fs::create_directories(bbs->folder + sub);
      }
      for (const auto& entry : fs::directory_iterator(DIST_DIR)) {
        if (entry.is_regular_file()) {
          fs::copy_file(entry.path(), bbs->folder + "/" + entry.path().filename().string());
        }
      }
      ASSERT_TRUE(fs::exists(bbs->folder + "/TAVLEAG"));
      // The keys come from the system's own copy of TAVLEAG, so this has to follow the copying
      // above.
      bbs->keys = NewKeys(*bbs);
    }
    for (Bbs* bbs : {&hub, &second, &third}) WriteLeagueFiles(*bbs);
    for (Bbs* bbs : {&hub, &second, &third}) StartServer(*bbs);
  }

  void TearDown() override {
    for (Bbs* bbs : {&hub, &second, &third}) StopServer(*bbs);
  }

  // The key pair the league program's tool command prints.
  league::KeyPair NewKeys(const Bbs& bbs) {
    const Finished run = RunIn(bbs.folder, bbs.folder + "/TAVLEAG", {"-K"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Cuts out the hex digits behind a label. The label's first letter sets the length: 64 for
    // PUBLIC_KEY=, 128 for SECRET_KEY=. If the label is not in the output, the length check below
    // fails.
    auto after = [&](const std::string& key) {
      const size_t at = run.output.find(key);
      return at == std::string::npos ? std::string()
                                     : run.output.substr(at + key.size(), key[0] == 'P' ? 64 : 128);
    };
    league::KeyPair pair{after("PUBLIC_KEY="), after("SECRET_KEY=")};
    // EXPECT and not ASSERT, since the ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(league::IsHex(pair.publicKey, 64) && league::IsHex(pair.secretKey, 128))
        << run.output;
    return pair;
  }

  void WriteLeagueFiles(const Bbs& bbs) {
    // The hub is recognised by its address in memory, so callers must pass the fixture's own
    // member; a copy of it would be given a member's files.
    const bool isHub = &bbs == &hub;
    std::string cfg = "; a league of three\nLEAGUE=Loopback League\nADDRESS=" + bbs.Address() +
                      "\nBBS=" + bbs.name + "\nROLE=" + (isHub ? "HUB" : "MEMBER") +
                      "\nHUB=1:1/1\nOUTBOUND=" + bbs.Outbound() + "\nINBOUND=" + bbs.Inbound() +
                      "\n";
    if (isHub) {
      cfg +=
          "MEMBER=1:1/2 " + second.keys.publicKey + "\nMEMBER=1:1/3 " + third.keys.publicKey + "\n";
    } else {
      cfg += "HUB_KEY=" + hub.keys.publicKey + "\n";
    }
    TempFolder::Write(bbs.folder + "/TAVLEAG.CFG", cfg);
    TempFolder::Write(bbs.folder + "/TAVLEAG.KEY", "SECRET_KEY=" + bbs.keys.secretKey + "\n");
    // Replaces the file's mode with 0600, as it holds the secret key.
    fs::permissions(bbs.folder + "/TAVLEAG.KEY", fs::perms::owner_read | fs::perms::owner_write);

    std::string binkd = "domain fidonet " + bbs.Outbound() + " 1\naddress " + bbs.Address() +
                        "@fidonet\nsysname \"" + bbs.name +
                        "\"\nlocation \"Loopback\"\nsysop \"Sysop\"\nnodeinfo 115200,TCP,BINKP\n"
                        "listen 127.0.0.1\niport " +
                        std::to_string(bbs.port) + "\nlog " + bbs.folder +
                        "/binkd.log\nloglevel 4\n"
                        "inbound " +
                        bbs.Inbound() + "\ninbound-nonsecure " + bbs.folder +
                        "/inb-unsecure\ntemp-inbound " + bbs.folder + "/tmp\npid-file " +
                        bbs.folder + "/binkd.pid\nconnect-timeout 10\ntimeout 60\n";
    // The hub has no host for its members, only a dash, so it cannot call them: mail moves in both
    // directions only when a member polls. The session passwords must agree on both sides; a
    // member's is built from its node number to match the hub's fixed lines.
    if (isHub) {
      binkd += "node 1:1/2 - pw2\nnode 1:1/3 - pw3\n";
    } else {
      binkd += "node 1:1/1 127.0.0.1:" + std::to_string(hub.port) + " pw" +
               std::to_string(bbs.node) + "\n";
    }
    TempFolder::Write(bbs.folder + "/binkd.cfg", binkd);
  }

  // binkd as a server only, in the foreground, until the test stops it.
  void StartServer(Bbs& bbs) {
    e2e::ProgramOptions options;
    options.path = kBinkd;
    options.args = {"-s", "-q", bbs.folder + "/binkd.cfg"};
    options.workingDirectory = bbs.folder;
    bbs.server = std::make_unique<e2e::PtyProgram>(options);
    ASSERT_TRUE(bbs.server->Started());
    // Listening once a client can connect.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The port is tried until a connection succeeds or 20 seconds have passed. Without this wait a
    // poll could come before binkd has opened its socket and fail.
    while (!Listening(bbs.port)) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "binkd of " << bbs.name;
      bbs.server->Pump(50);
    }
  }

  void StopServer(Bbs& bbs) {
    // Makes a second call harmless: one test stops the hub itself, and TearDown then stops every
    // system again.
    if (!bbs.server) return;
    bbs.server->Signal(SIGTERM);
    bbs.server->WaitForExit(10000);
    bbs.server.reset();  // killed if it still runs
  }

  static bool Listening(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // A completed connect is all the proof needed; the connection is closed without a word of the
    // protocol being sent.
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
  }

  // The working folder selects the system: it is where TAVLEAG.CFG and TAVLEAG.KEY were written.
  Finished League(const Bbs& bbs) { return RunIn(bbs.folder, bbs.folder + "/TAVLEAG", {}); }

  // One poll of the hub: binkd as a client, quitting once the queue is empty.
  Finished PollHub(const Bbs& member) {
    return RunIn(member.folder, kBinkd, {"-p", "-q", "-P", "1:1/1", member.folder + "/binkd.cfg"});
  }

  // Games recorded in the BBS's champions list by the door's own rankings code.
  static void Record(const Bbs& bbs, const std::string& name, std::vector<RankingOutcome> games) {
    // UpdateRankings is given no folder, so the whole process moves into the BBS's folder for the
    // calls and goes back afterwards.
    const fs::path previous = fs::current_path();
    fs::current_path(bbs.folder);
    for (const RankingOutcome& game : games) ASSERT_TRUE(UpdateRankings(name, game));
    fs::current_path(previous);
  }

  static league::LeagueTable TableOf(const Bbs& bbs) {
    const auto table = league::ParseLeagueTable(TempFolder::Read(bbs.folder + "/TAVLEAG.TBL"));
    EXPECT_TRUE(table.has_value()) << bbs.name;
    // An unreadable table has already failed the test above; an empty one lets the caller carry on
    // to its own checks.
    return table.value_or(league::LeagueTable{});
  }

  // Every player of the table with their BBS's name and points.
  static std::map<std::string, std::pair<std::string, int>> PlayersOf(
      const league::LeagueTable& table) {
    // Keyed by player name alone, so two players of the same name on different systems would merge
    // into one entry. The tests give each player a name of their own.
    std::map<std::string, std::pair<std::string, int>> players;
    for (const league::TablePlayer& p : table.players) {
      players[p.player.name] = {table.BbsName(p.bbs), p.player.won};
    }
    return players;
  }

  // One whole cycle: every step must succeed.
  void Cycle() {
    // Both members deliver before the hub runs, so that one hub run can put the scores of both
    // into its table. The second loop then fetches that table and takes it in. The same poll
    // serves both ways, sending what the member has queued and receiving what the hub holds for
    // it.
    for (const Bbs* member : {&second, &third}) {
      const Finished run = League(*member);
      ASSERT_EQ(run.exitCode, 0) << member->name << ": " << run.output;
      const Finished poll = PollHub(*member);
      ASSERT_EQ(poll.exitCode, 0) << poll.output;
    }
    const Finished run = League(hub);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const Bbs* member : {&second, &third}) {
      const Finished poll = PollHub(*member);
      ASSERT_EQ(poll.exitCode, 0) << poll.output;
      const Finished take = League(*member);
      ASSERT_EQ(take.exitCode, 0) << member->name << ": " << take.output;
    }
  }
};

TEST_F(LeagueBinkdE2eTest, AGameOnTheSecondBbsReachesTheThirdBbsLeagueChampions) {
  Record(second, "Ada Second", {RankingOutcome::Win(3), RankingOutcome::Win(2)});
  Record(hub, "Hal Hub", {RankingOutcome::Win(1)});

  const auto start = std::chrono::steady_clock::now();
  // These are just the steps that carry a score from the second BBS to the third, in the order
  // they depend on one another. The third has no games of its own, so its TAVLEAG runs once, after
  // the hub's table has arrived.
  ASSERT_EQ(League(second).exitCode, 0);
  ASSERT_EQ(PollHub(second).exitCode, 0);
  const Finished atHub = League(hub);
  ASSERT_EQ(atHub.exitCode, 0) << atHub.output;
  ASSERT_EQ(PollHub(third).exitCode, 0);
  const Finished atThird = League(third);
  ASSERT_EQ(atThird.exitCode, 0) << atThird.output;
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // The time goes into the test report as a property and is not checked against a limit.
  RecordProperty("league_cycle_ms", static_cast<int>(took.count()));
  std::printf("one league cycle: %lld ms\n", static_cast<long long>(took.count()));

  // The third BBS took the hub's table: both players, each with their BBS, ranked.
  const league::LeagueTable table = TableOf(third);
  ASSERT_EQ(table.players.size(), 2u);
  // The points add up over games: wins of 3 and 2 give 5.
  EXPECT_EQ(PlayersOf(table)["Ada Second"], (std::pair<std::string, int>{"Second BBS", 5}));
  EXPECT_EQ(PlayersOf(table)["Hal Hub"], (std::pair<std::string, int>{"Hub Of The League", 1}));
  EXPECT_EQ(table.players[0].player.name, "Ada Second");
  EXPECT_TRUE(fs::is_empty(third.Inbound())) << "the table was taken out of the inbound";

  // And the third BBS's callers see it from the main menu.
  e2e::ProgramOptions options;
  options.path = third.folder + "/TAVDOR";
  options.args = {"carl", "caller"};
  options.workingDirectory = third.folder;
  e2e::PtyProgram door(options);
  ASSERT_TRUE(door.Started());
  ASSERT_TRUE(door.WaitForText(" [L]  League Champions", kWaitMs)) << door.Screen().Text();
  ASSERT_TRUE(door.WaitForText(" Selection? =>", kWaitMs)) << door.Screen().Text();
  door.Send("l");
  ASSERT_TRUE(door.WaitForText("Tavlux League Champions", kWaitMs)) << door.Screen().Text();
  ASSERT_TRUE(door.WaitForText(" Press <ENTER>... ", kWaitMs)) << door.Screen().Text();
  e2e::TerminalScreen& screen = door.Screen();
  // The row is compared column by column: the name fills columns 1 to 26, the percentage ends at
  // 38, the 5 stands at 50 and the 0 at 62, and the BBS name starts at 64.
  EXPECT_EQ(screen.RowText(5, 1, 79), " Ada Second" + std::string(15, ' ') + "      100.00" +
                                          std::string(11, ' ') + "5" + std::string(11, ' ') +
                                          "0 Second BBS      ");
  EXPECT_EQ(screen.RowText(6, 1, 38), " Hal Hub" + std::string(18, ' ') + "      100.00");
  // The BBS column is 16 wide, from 64 to 79, so the 17 letters and spaces of the hub's name lose
  // their last one.
  EXPECT_EQ(screen.RowText(6, 64, 79), "Hub Of The Leagu");
  EXPECT_NE(screen.RowText(2).find("Loopback League, table of "), std::string::npos)
      << screen.Text();
  door.Send("\r");
  ASSERT_TRUE(door.WaitForText(" Selection? =>", kWaitMs));
  door.Send("q");
  EXPECT_TRUE(door.WaitForExit(kWaitMs));
}

TEST_F(LeagueBinkdE2eTest, BadFilesInTheHubsInboundAreRefusedAndTheTableKeepsEveryoneElse) {
  Record(second, "Ada Second", {RankingOutcome::Win(2)});
  Record(third, "Tom Third", {RankingOutcome::Win(1), RankingOutcome::Loss()});
  Cycle();
  // Read between the two cycles, while it still holds the first scores. After the second cycle the
  // hub has accepted a newer file, which makes this one a replay.
  const std::string firstScores = TempFolder::Read(
      second.folder + "/LEAGUE/" + league::FtnAddressFileTag({1, 1, 2, 0}) + ".TVS");
  ASSERT_FALSE(firstScores.empty());
  Record(second, "Ada Second", {RankingOutcome::Win(3)});
  Cycle();
  ASSERT_EQ(PlayersOf(TableOf(hub))["Ada Second"].second, 5);

  // A file with the second BBS's address signed by another key; the second BBS's first file
  // again; a fresh file of its cut short; and 2 MB of its lines.
  league::ScoreFile forged{"Loopback League", {1, 1, 2, 0}, "Second BBS", 9999999999, 1, {}};
  forged.players.push_back({"Ada Second", 0, 60000});
  TempFolder::Write(hub.Inbound() + "/forged.tvs",
                    *league::WriteScoreFile(forged, league::NewKeyPair().secretKey));
  TempFolder::Write(hub.Inbound() + "/replayed.tvs", firstScores);
  // TAVLEAG runs without a poll after it, so the new file stays in the outbound and the hub has
  // never seen it. The cut copy can then not be refused merely as a replay.
  ASSERT_EQ(League(second).exitCode, 0);
  std::string fresh;
  for (const auto& entry : fs::directory_iterator(second.Outbound())) {
    if (entry.path().extension() == ".tvs") fresh = TempFolder::Read(entry.path().string());
  }
  ASSERT_FALSE(fresh.empty());
  TempFolder::Write(hub.Inbound() + "/truncated.tvs", fresh.substr(0, fresh.size() - 40));
  // Keeps what stands before the first player line and then repeats a 20-byte line until 2 MiB is
  // reached, which takes roughly 100,000 players.
  std::string large = fresh.substr(0, fresh.find("P "));
  while (large.size() < 2 * 1024 * 1024) large += "P 1 1 Filler Player\n";
  TempFolder::Write(hub.Inbound() + "/large.tvs", large);

  const Finished run = League(hub);
  // Refusing files is not an error of the run: the exit code stays 0, and each refusal is reported
  // in the output instead.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* name : {"forged.tvs", "replayed.tvs", "truncated.tvs", "large.tvs"}) {
    EXPECT_TRUE(fs::exists(hub.Inbound() + "/bad/" + name)) << name << "\n" << run.output;
    EXPECT_FALSE(fs::exists(hub.Inbound() + "/" + name)) << name;
    EXPECT_NE(run.output.find(std::string("refused ") + hub.Inbound() + "/" + name),
              std::string::npos)
        << name << "\n"
        << run.output;
  }
  const auto players = PlayersOf(TableOf(hub));
  // Two players exactly, so the filler name from the large file did not get in. Ada keeps 2 + 3 =
  // 5, and Tom's loss adds nothing to his 1.
  EXPECT_EQ(players.size(), 2u);
  EXPECT_EQ(players.at("Ada Second"), (std::pair<std::string, int>{"Second BBS", 5}));
  EXPECT_EQ(players.at("Tom Third"), (std::pair<std::string, int>{"Third BBS", 1}));
}

TEST_F(LeagueBinkdE2eTest, AMemberWhoseHubIsDownKeepsItsFileQueuedAndSendsItOnTheNextPoll) {
  Record(second, "Ada Second", {RankingOutcome::Win(1)});
  // A full cycle first gives the hub a known total of 1, so the later 3 can only come from the
  // file that had to wait.
  Cycle();
  ASSERT_EQ(PlayersOf(TableOf(hub))["Ada Second"].second, 1);

  StopServer(hub);
  Record(second, "Ada Second", {RankingOutcome::Win(2)});
  ASSERT_EQ(League(second).exitCode, 0);
  PollHub(second);  // cannot connect
  // The flow file is named after the hub's address, net 1 and node 1 as four hex digits each, and
  // lists the files waiting for it.
  const std::string flow = TempFolder::Read(second.Outbound() + "/00010001.flo");
  ASSERT_NE(flow.find(".tvs"), std::string::npos) << "still queued";
  // An entry is one directive character, then the path, then a carriage return. With the return at
  // index 20, this takes the 19 characters from index 1 to 19.
  const std::string queued = flow.substr(1, flow.find('\r') - 1);
  EXPECT_TRUE(fs::exists(queued)) << queued;

  StartServer(hub);
  ASSERT_EQ(PollHub(second).exitCode, 0);
  EXPECT_FALSE(fs::exists(queued)) << "sent and removed by binkd";
  ASSERT_EQ(League(hub).exitCode, 0);
  // The 1 point from before the outage and the 2 from the queued file.
  EXPECT_EQ(PlayersOf(TableOf(hub))["Ada Second"].second, 3);
}

}  // namespace

// The built TAVDOR on a multi-node BBS, set up as the sysop's guide says: ten callers at once
// in one shared door folder, each on its own terminal with its node's drop file named by -D;
// ten nodes in folders of their own, each caller on a socket handed over in DOOR32.SYS, whose
// TAVDOR.RNX links to one shared list; a drop-file folder longer than any DOS path; the usage
// message; and a headless door whose start-up failure or unrecordable game reaches the BBS's
// log on standard error, never the caller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/temp_folder.h"
#include "tests/bbs_launcher.h"
#include "tests/champions_test_support.h"
#include "tests/e2e_harness.h"
#include "tests/headless_door.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 30000;  // ten doors at once on a loaded machine
constexpr int kCallers = 10;
constexpr const char* kAnsiQuestion = "Are You Using ANSI Graphics ?? (Y/n)";
// The caller's last pip on 24 with fourteen borne off, the computer's fifteen far from home: the
// caller's first move wins a gammon (2 points).
constexpr const char* kNearEnd = "24 1\r\n25 14\r\n13 -15\r\n";
const char* const kFirstNames[kCallers] = {"ANN", "BEA", "CY",  "DEE", "EVE",
                                           "FAY", "GUS", "HAL", "IVY", "JO"};

// The door's end of a caller's connection, inherited by its program, and the caller's end.
struct Connection {
  int door = -1;
  int caller = -1;
  Connection() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
      door = fds[0];
      caller = fds[1];
      ::fcntl(caller, F_SETFD, FD_CLOEXEC);
    }
  }
  void ProgramStarted() {
    if (door >= 0) ::close(door);
    door = -1;
  }
  ~Connection() {
    ProgramStarted();
    if (caller >= 0) ::close(caller);
  }
};

// What a BBS writes for a telnet caller on a node.
std::string Door32(int fd, int node, const std::string& name) {
  return "2\r\n" + std::to_string(fd) + "\r\n38400\r\nMystic 1.12\r\n" + std::to_string(node) +
         "\r\n" + name + "\r\n" + name + "\r\n100\r\n60\r\n1\r\n" + std::to_string(node) + "\r\n";
}

// A name as the door shows it: "ANN NODE" becomes "Ann Node".
std::string Cased(const std::string& name) {
  std::string cased = name;
  for (size_t k = 0; k < cased.size(); ++k) {
    const bool first = k == 0 || cased[k - 1] == ' ';
    if (!first && cased[k] >= 'A' && cased[k] <= 'Z') cased[k] = static_cast<char>(cased[k] + 32);
  }
  return cased;
}

// TAVDOR.CFG for DOOR32.SYS in the folder given as line 6.
std::string Door32Config(const std::string& line6) {
  const std::vector<std::string> lines = {"",
                                          "1",
                                          "2400",
                                          "Jack Sysop",
                                          "Harbour Lights BBS",
                                          line6,
                                          "DOOR32.SYS",
                                          "6",
                                          "6",
                                          "3",
                                          "9 ",
                                          "0 0",
                                          "9am",
                                          "12",
                                          "1",
                                          "1",
                                          ""};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void CopyPlayFolder(const std::string& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(DIST_DIR)) {
    if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), to + "/" + entry.path().filename().string(),
                    fs::copy_options::overwrite_existing);
    }
  }
}

// Reads until the door has sent nothing for a moment: it waits for the caller.
void Settle(e2e::ScreenReader& reader) {
  for (int i = 0; i < 80; ++i) {
    const size_t before = reader.Received().size();
    reader.Pump(150);
    if (reader.Received().size() == before) return;
  }
}

// Lets every caller through at once, so that their last moves (and the rewrites of the list
// they start) come at the same moment; a caller who never arrives holds the others only so long.
class Gate {
 public:
  explicit Gate(int callers) : waiting_(callers) {}
  void Pass() {
    --waiting_;
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (waiting_ > 0 && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Leave() { --waiting_; }  // a caller that will not come

 private:
  std::atomic<int> waiting_;
};

// A caller's whole visit as a caller would make it: the ANSI question, B, the colour, the roll
// for start, the turn menu and the moves of a game that the first move wins, "no" to another
// game, Q. Empty when it went as it should, or what went wrong.
std::string PlayToTheEnd(e2e::ScreenReader& caller, Gate* lastMove) {
  e2e::TerminalScreen& screen = caller.Screen();
  bool passed = false;
  const auto leave = [&](const std::string& why) {
    if (!passed && lastMove != nullptr) lastMove->Leave();
    return why + "\n" + screen.Text();
  };
  if (!caller.WaitForText(kAnsiQuestion, kWaitMs)) return leave("no ANSI question");
  caller.Send("Y");
  const auto deadline = Clock::now() + std::chrono::seconds(90);
  bool won = false, started = false;
  while (Clock::now() < deadline) {
    if (caller.Closed()) return leave("the door hung up");
    Settle(caller);
    const std::string prompt = screen.RowText(23);
    if (screen.Contains("P l a y   A g a i n ?")) {
      won = screen.Contains("Y O U   W I N");
      caller.Send("N");
      break;
    } else if (!started && screen.Contains(" [Q]  Quit Back to BBS")) {
      caller.Send("B");  // the main menu
      started = true;
    } else if (prompt.rfind(" Selection? =>", 0) == 0) {
      caller.Send("R");  // the turn menu: roll
    } else if (prompt.rfind(" Move Pip  TO", 0) == 0) {
      if (lastMove != nullptr && !passed) {
        passed = true;
        lastMove->Pass();
      }
      caller.Send("\r");
    } else {
      caller.Send("\r");  // the colour, the roll for start, the pip to move
    }
  }
  if (!won) return leave("no win");
  if (!caller.WaitForText(" Selection? =>", kWaitMs) ||
      !caller.Screen().Contains(" [Q]  Quit Back to BBS")) {
    return leave("no menu after the game");
  }
  caller.Send("Q");
  if (!caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs)) return leave("no goodbye");
  return "";
}

// A node's door with its caller: on a connection of its own while the door's terminal is the
// sysop's, or at the door's terminal itself (a door the BBS runs on the caller's terminal).
struct Node {
  std::unique_ptr<Connection> line;
  std::unique_ptr<e2e::PtyProgram> sysop;
  std::unique_ptr<e2e::LineScreen> caller;  // none: the caller is at the door's terminal
  std::string name;
  std::string outcome;
  e2e::ScreenReader& Caller() { return caller ? static_cast<e2e::ScreenReader&>(*caller) : *sysop; }
};

// Plays every node's caller at once, each on a thread of its own.
void PlayAll(std::vector<Node>& nodes, Gate* lastMove) {
  std::vector<std::thread> threads;
  for (Node& node : nodes) {
    threads.emplace_back([&node, lastMove] {
      node.outcome = PlayToTheEnd(node.Caller(), lastMove);
      if (node.outcome.empty() && !node.sysop->WaitForExit(kWaitMs)) node.outcome = "still running";
    });
  }
  for (std::thread& t : threads) t.join();
  for (const Node& node : nodes) {
    EXPECT_EQ(node.outcome, "") << node.name;
    EXPECT_EQ(node.sysop->ExitCode(), 0) << node.name;
  }
}

void ExpectEveryResultOnce(const std::vector<Node>& nodes, const std::string& list) {
  const auto champions = Champions(list);
  EXPECT_EQ(champions.size(), nodes.size()) << TempFolder::Read(list);
  for (const Node& node : nodes) {
    const auto it = champions.find(node.name);
    ASSERT_NE(it, champions.end()) << node.name << "\n" << TempFolder::Read(list);
    EXPECT_EQ(it->second, std::make_pair(2, 0)) << node.name;  // one gammon each, once
  }
}

class TavdorNodesE2eTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

// The BBS runs each node's door on its caller's terminal, in the one door folder, with the
// node's DOOR32.SYS (handle -1: the caller on standard input and output) named by -D.
TEST_F(TavdorNodesE2eTest, TenCallersAtOnceInOneSharedFolderEachWithItsOwnDropFile) {
  const std::string door = folder / "doors/tavdor";
  CopyPlayFolder(door);
  // Lines 6 and 7 name no node: -D names each call's drop file.
  TempFolder::Write(door + "/TAVDOR.CFG", Door32Config("/nonexistent/node"));
  TempFolder::Write(door + "/Board.Dat", kNearEnd);

  std::vector<Node> nodes(kCallers);
  for (int i = 0; i < kCallers; ++i) {
    Node& node = nodes[i];
    const int number = i + 1;
    e2e::BbsCaller caller;
    caller.firstName = kFirstNames[i];
    caller.lastName = "NODE";
    caller.node = number;
    e2e::BbsDoor bbs;
    bbs.doorFolder = door;
    bbs.program = "./TAVDOR";
    bbs.nodeFolder = folder / ("bbs/temp/node" + std::to_string(number));
    bbs.dropFileName = "door32.sys";
    bbs.dropFile = e2e::Door32Sys(caller, 2, -1);
    // The BBS's place-holder gives the node's folder (even nodes) or the drop file itself.
    bbs.args = {"-D", number % 2 == 0 ? bbs.nodeFolder : bbs.nodeFolder + "/DOOR32.SYS"};
    node.name = Cased(caller.firstName + " " + caller.lastName);
    node.sysop = std::make_unique<e2e::BbsCall>(bbs);
    ASSERT_TRUE(node.sysop->Started());
  }
  PlayAll(nodes, nullptr);
  ExpectEveryResultOnce(nodes, door + "/TAVDOR.RNX");
  EXPECT_EQ(TempFolder::Read(door + "/Tmp.Fil"), "");
}

TEST_F(TavdorNodesE2eTest, TenNodesInFoldersOfTheirOwnShareOneLinkedList) {
  const std::string shared = folder / "bbs/doors/shared";
  fs::create_directories(shared);
  TempFolder::Write(shared + "/TAVDOR.RNX", "");
  std::vector<Node> nodes(kCallers);
  for (int i = 0; i < kCallers; ++i) {
    Node& node = nodes[i];
    const int number = i + 1;
    const std::string door = folder / ("bbs/doors/node" + std::to_string(number));
    CopyPlayFolder(door);
    TempFolder::Write(door + "/Board.Dat", kNearEnd);
    fs::create_symlink("../shared/TAVDOR.RNX", door + "/TAVDOR.RNX");
    // Each node's own TAVDOR.CFG names its drop-file folder; no option is needed.
    const std::string temp = folder / ("bbs/temp/node" + std::to_string(number));
    fs::create_directories(temp);
    TempFolder::Write(door + "/TAVDOR.CFG", Door32Config(temp));
    node.line = std::make_unique<Connection>();
    ASSERT_GE(node.line->door, 0);
    const std::string first = kFirstNames[i];
    TempFolder::Write(temp + "/DOOR32.SYS", Door32(node.line->door, number, first + " LINKED"));
    node.name = Cased(first + " LINKED");
    e2e::ProgramOptions options;
    options.path = door + "/TAVDOR";
    options.workingDirectory = door;
    node.sysop = std::make_unique<e2e::PtyProgram>(options);
    ASSERT_TRUE(node.sysop->Started());
    node.line->ProgramStarted();
    node.caller = std::make_unique<e2e::LineScreen>(node.line->caller);
  }
  // Every caller makes the winning move at the same moment: the nodes rewrite the shared list
  // together.
  Gate lastMove(kCallers);
  PlayAll(nodes, &lastMove);
  ExpectEveryResultOnce(nodes, shared + "/TAVDOR.RNX");
  for (int number = 1; number <= kCallers; ++number) {
    const std::string door = folder / ("bbs/doors/node" + std::to_string(number));
    EXPECT_TRUE(fs::is_symlink(door + "/TAVDOR.RNX")) << door;
    EXPECT_FALSE(fs::exists(door + "/Tmp.Fil")) << door;
    EXPECT_FALSE(fs::exists(door + "/TAVDOR.LCK")) << door;
  }
  EXPECT_EQ(TempFolder::Read(shared + "/Tmp.Fil"), "");
}

// A drop-file folder of 120 characters, as deep BBS installations have them.
TEST_F(TavdorNodesE2eTest, ADropFileFolderOf120Characters) {
  const std::string door = folder / "door";
  CopyPlayFolder(door);
  std::string temp = folder.Path() + "/home/bbs/mystic/temp/node1";
  temp += "/" + std::string(120 - temp.size() - 1, 'n');
  ASSERT_EQ(temp.size(), 120u);
  fs::create_directories(temp);
  TempFolder::Write(door + "/TAVDOR.CFG", Door32Config(temp));
  Connection line;
  TempFolder::Write(temp + "/DOOR32.SYS", Door32(line.door, 1, "KIM LONGPATH"));
  e2e::ProgramOptions options;
  options.path = door + "/TAVDOR";
  options.args = {"-S"};  // the sysop watches
  options.workingDirectory = door;
  e2e::PtyProgram sysop(options);
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << sysop.Screen().Text();
  caller.Send("Y");
  ASSERT_TRUE(caller.WaitForText(" Selection? =>", kWaitMs)) << caller.Screen().Text();
  ASSERT_TRUE(sysop.WaitFor(
      [&] { return sysop.Screen().RowText(25).find(" Kim Longpath ") != std::string::npos; },
      kWaitMs))
      << sysop.Screen().RowText(25);
  caller.Send("Q");
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

class HeadlessDoorE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    door = folder / "door";
    CopyPlayFolder(door);
    // DORINFO1.DEF in the door's folder; the caller is on standard input, a socket.
    const std::vector<std::string> lines = {"",
                                            "1",
                                            "2400",
                                            "Jack Sysop",
                                            "Harbour Lights BBS",
                                            door,
                                            "DORINFO1.DEF",
                                            "7",
                                            "8",
                                            "5",
                                            "12 ",
                                            "0 0",
                                            "9am",
                                            "12",
                                            "1",
                                            "1",
                                            ""};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    TempFolder::Write(door + "/TAVDOR.CFG", text);
    TempFolder::Write(
        door + "/DORINFO1.DEF",
        "HARBOUR LIGHTS BBS\r\nJACK\r\nSYSOP\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nLEE\r\n"
        "HEADLESS\r\nTOWN\r\n1\r\n100\r\n45\r\n-1\r\n");
  }
  TempFolder folder;
  std::string door;
};

TEST_F(HeadlessDoorE2eTest, AStartUpFailureIsOneLineOnStandardErrorAndNothingForTheCaller) {
  fs::remove(door + "/TAVDOR.CFG");
  e2e::HeadlessDoor program(door, {});
  std::string log;
  EXPECT_EQ(program.WaitForExit(log, kWaitMs), 1);
  EXPECT_EQ(log, "TAVDOR: No Config file ...\"TAVDOR.CFG\" in " + door +
                     "... Execution Halted (run ./setup in this folder)\n");
  EXPECT_EQ(e2e::ReceivedUntilEnd(program.Caller()), "");

  fs::remove(door + "/DORINFO1.DEF");
  TempFolder::Write(door + "/TAVDOR.CFG", TempFolder::Read(std::string(DIST_DIR) + "/TAVDOR.CFG"));
  e2e::HeadlessDoor noDropFile(door, {"-D", door + "/node9"});
  EXPECT_EQ(noDropFile.WaitForExit(log, kWaitMs), 1);
  EXPECT_EQ(log, "TAVDOR: No USER file " + door + "/node9 ... Execution Halted\n");
}

// Standard error on the caller's own socket (as inetd hands a program all three): the failure
// is not written there.
TEST_F(HeadlessDoorE2eTest, NothingGoesToStandardErrorOnTheCallersLine) {
  fs::remove(door + "/ANSI.EMU");
  e2e::HeadlessDoor program(door, {}, /*errorsToCaller=*/true);
  std::string log;
  EXPECT_EQ(program.WaitForExit(log, kWaitMs), 1);
  EXPECT_EQ(e2e::ReceivedUntilEnd(program.Caller()).find("ANSI.EMU"), std::string::npos);
}

std::string UsageLine() {
  return "Usage: TAVDOR [-D PATH] [-N N] [-W [N]] [-T] [-S] or TAVDOR FIRST LAST";
}

TEST_F(HeadlessDoorE2eTest, TheUsageMessage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-x"}, std::vector<std::string>{"-D"}}) {
    e2e::HeadlessDoor program(door, args);
    std::string log;
    EXPECT_EQ(program.WaitForExit(log, kWaitMs), 1) << args[0];
    EXPECT_EQ(log, UsageLine() + "\n") << args[0];
  }
  // Started on a terminal, the door cannot tell a sysop's console from a caller's, and a
  // command line it does not understand asks for no console: nothing is drawn, even with the
  // line on a serial device; the reason is the one line on standard error, as at a console.
  for (const bool serialLine : {false, true}) {
    SCOPED_TRACE(serialLine ? "a serial line" : "on the caller's terminal");
    int master = -1, slave = -1;
    char device[256];
    if (serialLine) {
      ASSERT_EQ(::openpty(&master, &slave, device, nullptr, nullptr), 0);
      fs::create_symlink(device, door + "/COM1");
    }
    e2e::ProgramOptions options;
    options.path = door + "/TAVDOR";
    options.workingDirectory = door;
    options.args = {"Jane", "--doe"};
    e2e::PtyProgram terminal(options);
    ASSERT_TRUE(terminal.WaitForExit(kWaitMs));
    EXPECT_EQ(terminal.ExitCode(), 1);
    EXPECT_EQ(terminal.Received(), UsageLine() + "\r\n") << "one line, nothing drawn";
    if (serialLine) {
      fs::remove(door + "/COM1");
      ::close(master);
      ::close(slave);
    }
  }
}

// A rankings file that cannot be written (a folder in its place) costs the record, not the
// game; the BBS's log says why.
TEST_F(HeadlessDoorE2eTest, AGameThatCannotBeRecordedIsLoggedAndTheGameGoesOn) {
  fs::create_directory(door + "/TAVDOR.RNX");
  TempFolder::Write(door + "/Board.Dat", kNearEnd);
  e2e::HeadlessDoor program(door, {});
  e2e::LineScreen caller(program.Caller());
  EXPECT_EQ(PlayToTheEnd(caller, nullptr), "");
  std::string log;
  EXPECT_EQ(program.WaitForExit(log, kWaitMs), 0);
  EXPECT_EQ(log, "TAVDOR: the game of Lee Headless is not recorded: cannot read " + door +
                     "/TAVDOR.RNX: " + std::strerror(EISDIR) + "\n");
}

}  // namespace

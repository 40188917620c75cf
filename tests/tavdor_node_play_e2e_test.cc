// Two callers on two nodes of one door folder play each other, end to end: two headless doors
// (their callers on sockets, no terminal), TAVDOR.CFG saying NODEPLAY=ON. One caller waits for
// an opponent, the other lists the waiting callers and joins; the waiting caller's node hosts
// the game. Both callers' screens show the same rows 1-24 cell for cell, also when one caller's
// terminal is UTF-8 and the other's code page 437; a short game from a near-end board ends with
// both results in the champions list; every way of leaving early gives the other caller the
// win and takes them back to the menu; the joining caller's sysop keys do nothing on the host.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codec/cp437.h"
#include "tests/champions_test_support.h"
#include "tests/headless_door.h"
#include "tests/remote_call_fixture.h"
#include "tests/screen_compare.h"

namespace {

using namespace remote_call;
using SteadyClock = std::chrono::steady_clock;

// The host's last pip on 24 with fourteen borne off, the joiner's fifteen far from home: the
// host's first move wins a gammon (2 points).
constexpr const char* kNearEnd = "24 1\r\n25 14\r\n13 -15\r\n";

struct NodeCaller {
  std::string name;  // as the door shows it
  std::unique_ptr<e2e::HeadlessDoor> door;
  std::unique_ptr<e2e::LineScreen> line;
  e2e::TerminalScreen& Screen() { return line->Screen(); }
};

// The side whose turn it is, by the turn marker (dark grey behind "Player 1" or "Player 2"):
// 1, -1, or 0 when neither is marked.
int Turn(e2e::TerminalScreen& screen) {
  auto marked = [&](int row) {
    const e2e::Colours c = screen.ColoursAt(3, row);
    return screen.RowText(row, 3, 10) == "Player " + std::to_string(row == 16 ? 1 : 2) &&
           (c.background >= 8 || c.blink);
  };
  if (marked(16)) return 1;
  if (marked(5)) return -1;
  return 0;
}

class NodePlayE2eTest : public RemoteCallTest {
 protected:
  void SetUp() override {
    RemoteCallTest::SetUp();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) savedRuntime_ = runtime;
    ::unsetenv("XDG_RUNTIME_DIR");  // the node folder is the door folder's own
    Configure(1, "DOOR32.SYS", 6, 6, 3, 9);
    // Lines 18 and 19 empty (nobody exempt, the character set asked of the terminal).
    const std::string config = folder / "TAVDOR.CFG";
    TempFolder::Write(config, TempFolder::Read(config) + "\r\n\r\nNODEPLAY=ON\r\n");
    TempFolder::Write(folder / "Board.Dat", kNearEnd);
  }
  void TearDown() override {
    if (!savedRuntime_.empty()) ::setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
  }
  int nodes_ = 0;

  // A caller's call on a node of their own (numbered 1, 2, ... as the BBS numbers its nodes):
  // the node's DOOR32.SYS named by -D.
  NodeCaller Call(const std::string& first, const std::string& last,
                  e2e::Charset charset = e2e::Charset::kCp437Bbs) {
    const std::string node = folder / ("node-" + first);
    std::filesystem::create_directories(node);
    TempFolder::Write(node + "/DOOR32.SYS",
                      "2\r\n0\r\n38400\r\nMystic 1.12\r\n7\r\n" + first + " " + last + "\r\n" +
                          first + "\r\n100\r\n60\r\n1\r\n" + std::to_string(++nodes_) + "\r\n");
    NodeCaller caller;
    caller.name = first.substr(0, 1) + Lower(first.substr(1)) + " " + last.substr(0, 1) +
                  Lower(last.substr(1));
    caller.door =
        std::make_unique<e2e::HeadlessDoor>(folder.Path(), std::vector<std::string>{"-D", node});
    caller.line = std::make_unique<e2e::LineScreen>(caller.door->Caller(), charset);
    return caller;
  }
  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
  }

  // Ann waits for an opponent at the game, Bob joins her: both at the colour choice.
  void Pair(NodeCaller& host, NodeCaller& joiner, const std::string& game = "A") {
    ReachMenu(*host.line);
    ReachMenu(*joiner.line);
    ASSERT_TRUE(host.Screen().Contains(" [N]  Play Another Caller")) << host.Screen().Text();
    host.line->Send("N");
    ASSERT_TRUE(host.line->WaitForText("Wait for an Opponent at Acey-Deucey", kWaitMs))
        << host.Screen().Text();
    host.line->Send(game);
    ASSERT_TRUE(host.line->WaitForText("Waiting for an opponent", kWaitMs)) << host.Screen().Text();
    joiner.line->Send("N");
    ASSERT_TRUE(joiner.line->WaitForText(host.name, kWaitMs)) << joiner.Screen().Text();
    EXPECT_TRUE(joiner.Screen().Contains(game == "A" ? "Acey-Deucey   " : "BackGammon    "));
    joiner.line->Send("1");
    ASSERT_TRUE(joiner.line->WaitForText("?? (Y/n)", kWaitMs)) << joiner.Screen().Text();
    joiner.line->Send("Y");
    ASSERT_TRUE(host.line->WaitForText("Select Your Desired Color", kWaitMs))
        << host.Screen().Text();
    ASSERT_TRUE(joiner.line->WaitForText("Select Your Desired Color", kWaitMs))
        << joiner.Screen().Text();
  }

  // Both colours chosen and the roll for start played: the game's first turn.
  void Start(NodeCaller& host, NodeCaller& joiner) {
    host.line->Send("\r");
    ASSERT_TRUE(joiner.line->WaitForText("Selecting Color Standby", kWaitMs))
        << joiner.Screen().Text();
    joiner.line->Send("\x1b[C\r");  // one colour on, then Enter
    ASSERT_TRUE(host.line->WaitForText("ROLL For Start", kWaitMs))
        << host.Screen().Text() << joiner.Screen().Text();
    host.line->Send("\r");
    ASSERT_TRUE(host.line->WaitFor([&] { return Turn(host.Screen()) != 0; }, kWaitMs))
        << host.Screen().Text();
  }

  // Plays on (Enter for every pip and destination, R at the turn menu) until the game is won
  // or the time runs out; each key goes to the caller whose turn it is.
  static bool PlayToTheEnd(NodeCaller& host, NodeCaller& joiner) {
    const auto until = SteadyClock::now() + std::chrono::seconds(60);
    while (SteadyClock::now() < until) {
      Settle(*host.line);
      Settle(*joiner.line);
      if (host.Screen().Contains("W I N S")) return true;
      const int turn = Turn(host.Screen());
      NodeCaller& mover = turn == -1 ? joiner : host;
      const std::string prompt = host.Screen().RowText(23);
      mover.line->Send(prompt.rfind(" Selection? =>", 0) == 0 ? "R" : "\r");
    }
    return false;
  }

  // Rows 1-24 alike. A code page 437 terminal takes the bytes below 20h as controls, so the
  // glyphs the door draws with them (the move arrows) show only on a UTF-8 terminal: where b
  // is one and shows such a glyph, a shows a blank.
  static void ExpectSameRows(NodeCaller& a, NodeCaller& b, bool bUtf8 = false) {
    int differ = -1;
    // A change of the clock's minute may reach one screen between the two readings: read
    // both again then.
    for (int attempt = 0; attempt < 3 && differ != 0; ++attempt) {
      Settle(*a.line);
      Settle(*b.line);
      differ = 0;
      for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
          if (e2e::SameLook(a.Screen(), b.Screen(), column, row)) continue;
          if (bUtf8 && a.Screen().Glyph(column, row) == U' ' &&
              LowGlyph(b.Screen().Glyph(column, row)))
            continue;
          ++differ;
        }
      }
    }
    EXPECT_EQ(differ, 0) << e2e::Differences(a.Screen(), b.Screen(), 24);
  }
  static bool LowGlyph(char32_t glyph) {
    for (int byte = 1; byte < 0x20; ++byte) {
      if (platform::Cp437ToUnicode(static_cast<uint8_t>(byte)) == glyph) return true;
    }
    return false;
  }
  // Back at the main menu (not at a turn menu, whose prompt reads the same).
  static bool BackAtMenu(NodeCaller& caller) {
    return caller.line->WaitFor(
        [&] {
          return caller.Screen().Contains(" [Q]  Quit Back to BBS") &&
                 caller.Screen().Contains(kMenuPrompt);
        },
        kWaitMs);
  }

  std::string Rankings() const { return folder / "TAVDOR.RNX"; }
  void LeaveEarly(bool hostLeaves);

 private:
  std::string savedRuntime_;
};

// The whole visit of two callers: Ann waits for BackGammon, Bob joins; they choose colours,
// and the game (from a near-end board) plays to its end on Ann's node; both screens match cell
// for cell; both results are recorded; both callers are back at the menu.
TEST_F(NodePlayE2eTest, TwoCallersPlayAGameToItsEndAndBothAreRecorded) {
  NodeCaller ann = Call("ANN", "HOST");
  NodeCaller bob = Call("BOB", "JOIN");
  ASSERT_NO_FATAL_FAILURE(Pair(ann, bob, "B"));
  ASSERT_NO_FATAL_FAILURE(Start(ann, bob));
  ExpectSameRows(ann, bob);
  EXPECT_TRUE(ann.Screen().Contains("Bob Join")) << ann.Screen().Text();
  ASSERT_TRUE(PlayToTheEnd(ann, bob)) << ann.Screen().Text() << bob.Screen().Text();
  ExpectSameRows(ann, bob);
  EXPECT_TRUE(bob.Screen().Contains("Ann Host  W I N S")) << bob.Screen().Text();
  ASSERT_TRUE(BackAtMenu(ann)) << ann.Screen().Text();
  ASSERT_TRUE(BackAtMenu(bob)) << bob.Screen().Text();
  const auto champions = Champions(Rankings());
  ASSERT_EQ(champions.count("Ann Host"), 1u) << TempFolder::Read(Rankings());
  ASSERT_EQ(champions.count("Bob Join"), 1u) << TempFolder::Read(Rankings());
  EXPECT_EQ(champions.at("Ann Host"), std::make_pair(2, 0));  // a gammon
  EXPECT_EQ(champions.at("Bob Join"), std::make_pair(0, 1));
  // The log of calls has the game from both sides, each under its own node and caller.
  const std::string log = TempFolder::Read(folder / "TAVDOR.LOG");
  EXPECT_NE(log.find("node 1 Ann Host: game of backgammon against Bob Join, a caller on another "
                     "node: won, 2 points"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("node 2 Bob Join: game of backgammon against Ann Host, a caller on another "
                     "node: lost, 0 points"),
            std::string::npos)
      << log;
}

// The message from the joiner's turn menu reaches the host's screen, and the host's caller sees
// the joiner's menu; a colour both want is not given twice.
TEST_F(NodePlayE2eTest, TheJoinersMessageAndColourReachTheHost) {
  NodeCaller ann = Call("ANN", "HOST");
  NodeCaller bob = Call("BOB", "JOIN");
  std::filesystem::remove(folder / "Board.Dat");  // from the opening: Bob's turn comes
  ASSERT_NO_FATAL_FAILURE(Pair(ann, bob, "B"));
  ann.line->Send("\r");  // Ann takes the first colour
  ASSERT_TRUE(bob.line->WaitForText("Selecting Color Standby", kWaitMs)) << bob.Screen().Text();
  bob.line->Send("\x1b[D\x1b[D\r");
  ASSERT_TRUE(ann.line->WaitForText("ROLL For Start", kWaitMs)) << ann.Screen().Text();
  ann.line->Send("\r");
  ASSERT_TRUE(ann.line->WaitFor([&] { return Turn(ann.Screen()) != 0; }, kWaitMs));
  // The two names (in their players' colours) never share one.
  Settle(*ann.line);
  ASSERT_EQ(ann.Screen().RowText(17, 3, 10), "Ann Host");
  ASSERT_EQ(ann.Screen().RowText(6, 3, 10), "Bob Join");
  EXPECT_NE(ann.Screen().ColoursAt(3, 17).foreground, ann.Screen().ColoursAt(3, 6).foreground);
  const auto until = SteadyClock::now() + std::chrono::seconds(60);
  bool sent = false;
  while (!sent && SteadyClock::now() < until) {
    Settle(*ann.line);
    Settle(*bob.line);
    const std::string prompt = ann.Screen().RowText(23);
    const int turn = Turn(ann.Screen());
    if (turn == -1 && prompt.rfind(" Selection? =>", 0) == 0) {
      EXPECT_TRUE(ann.Screen().Contains("[E] Enter Message")) << ann.Screen().Text();
      bob.line->Send("E");
      ASSERT_TRUE(bob.line->WaitForText("Enter Your Message", kWaitMs)) << bob.Screen().Text();
      bob.line->Send("good luck\r");
      ASSERT_TRUE(ann.line->WaitForText("good luck", kWaitMs)) << ann.Screen().Text();
      sent = true;
    } else if (turn != 0) {
      (turn == -1 ? bob : ann).line->Send(prompt.rfind(" Selection? =>", 0) == 0 ? "R" : "\r");
    }
  }
  ASSERT_TRUE(sent) << ann.Screen().Text();
  ExpectSameRows(ann, bob);
}

// A UTF-8 joiner and a code page 437 host see the same cells.
TEST_F(NodePlayE2eTest, AUtf8JoinerSeesTheCodePage437HostsScreen) {
  NodeCaller ann = Call("ANN", "HOST");
  NodeCaller bob = Call("BOB", "JOIN", e2e::Charset::kUtf8);
  ASSERT_NO_FATAL_FAILURE(Pair(ann, bob, "B"));
  ASSERT_NO_FATAL_FAILURE(Start(ann, bob));
  ExpectSameRows(ann, bob, true);
  EXPECT_NE(bob.line->Received().find("═"), std::string::npos) << "the board in UTF-8";
  ASSERT_TRUE(PlayToTheEnd(ann, bob));
  ExpectSameRows(ann, bob, true);
  ASSERT_TRUE(BackAtMenu(bob)) << bob.Screen().Text();
}

enum class Way { kQuit, kHangUp, kKill };
struct LeavingCase {
  const char* what;
  Way way;
};
constexpr LeavingCase kWaysOfLeaving[] = {
    {"quits from the turn menu", Way::kQuit},
    {"hangs up", Way::kHangUp},
    {"whose node is killed", Way::kKill},
};

// Every way one caller leaves early: the other is told in one line, wins by forfeit and is back
// at the menu; the one who left (when their node could still say so) loses. The game starts
// from the opening, so that it lasts.
void NodePlayE2eTest::LeaveEarly(bool hostLeaves) {
  std::filesystem::remove(folder / "Board.Dat");
  int round = 0;
  for (const LeavingCase& c : kWaysOfLeaving) {
    SCOPED_TRACE(std::string(hostLeaves ? "the host " : "the joiner ") + c.what);
    ++round;
    std::filesystem::remove(Rankings());
    const std::string tag(1, static_cast<char>('A' + round));
    NodeCaller ann = Call("ANN", "HOST" + tag);
    NodeCaller bob = Call("BOB", "JOIN" + tag);
    ASSERT_NO_FATAL_FAILURE(Pair(ann, bob, "B"));
    ASSERT_NO_FATAL_FAILURE(Start(ann, bob));
    NodeCaller& leaver = hostLeaves ? ann : bob;
    NodeCaller& stayer = hostLeaves ? bob : ann;
    if (c.way == Way::kQuit) {
      // The leaver quits from their turn menu; the other's turns are played through.
      const int side = hostLeaves ? 1 : -1;
      const auto until = SteadyClock::now() + std::chrono::seconds(60);
      bool quit = false;
      while (!quit && SteadyClock::now() < until) {
        Settle(*ann.line);
        Settle(*bob.line);
        const bool menu = ann.Screen().RowText(23).rfind(" Selection? =>", 0) == 0;
        const int turn = Turn(ann.Screen());
        if (menu && turn == side) {
          leaver.line->Send("Q");
          quit = true;
        } else if (turn != 0) {
          (turn == -1 ? bob : ann).line->Send(menu ? "R" : "\r");
        }
      }
      ASSERT_TRUE(quit) << ann.Screen().Text();
    } else if (c.way == Way::kHangUp) {
      ::shutdown(leaver.door->Caller(), SHUT_RDWR);
    } else {
      leaver.door->Signal(SIGKILL);
    }
    const auto left = SteadyClock::now();
    const std::string told = leaver.name + " has left the game: you win.";
    ASSERT_TRUE(stayer.line->WaitForText(told, kWaitMs)) << stayer.Screen().Text();
    if (c.way == Way::kKill) {
      EXPECT_LT(SteadyClock::now() - left, std::chrono::seconds(2)) << "a vanished node";
    }
    ASSERT_TRUE(BackAtMenu(stayer)) << stayer.Screen().Text();
    std::string log;
    if (c.way == Way::kQuit) {
      ASSERT_TRUE(BackAtMenu(leaver)) << leaver.Screen().Text();
    } else if (c.way == Way::kHangUp) {
      EXPECT_EQ(leaver.door->WaitForExit(log, kWaitMs), 0) << log;
    }
    const auto champions = Champions(Rankings());
    ASSERT_EQ(champions.count(stayer.name), 1u) << TempFolder::Read(Rankings());
    EXPECT_EQ(champions.at(stayer.name), std::make_pair(1, 0));
    if (c.way != Way::kKill) {
      ASSERT_EQ(champions.count(leaver.name), 1u) << TempFolder::Read(Rankings());
      EXPECT_EQ(champions.at(leaver.name), std::make_pair(0, 1));
    }
  }
}

TEST_F(NodePlayE2eTest, TheHostLeavingEarlyLosesByForfeit) { LeaveEarly(true); }
TEST_F(NodePlayE2eTest, TheJoinerLeavingEarlyLosesByForfeit) { LeaveEarly(false); }

// A waiting caller sees that they wait and gives up with Esc: back at the menu, and nobody
// finds them any more. Two callers who join one waiting caller at once: one gets the game,
// the other is told and is back at the menu.
TEST_F(NodePlayE2eTest, GivingUpAndTwoJoinersAtOnce) {
  NodeCaller ann = Call("ANN", "HOST");
  NodeCaller bob = Call("BOB", "JOIN");
  NodeCaller cy = Call("CY", "OTHER");
  ReachMenu(*ann.line);
  ReachMenu(*bob.line);
  ReachMenu(*cy.line);
  ann.line->Send("N");
  ASSERT_TRUE(ann.line->WaitForText("Nobody is waiting", kWaitMs)) << ann.Screen().Text();
  ann.line->Send("B");
  ASSERT_TRUE(ann.line->WaitForText("Waiting for an opponent at BackGammon", kWaitMs));
  ann.line->Send("\x1b");
  ASSERT_TRUE(BackAtMenu(ann)) << ann.Screen().Text();
  bob.line->Send("N");
  ASSERT_TRUE(bob.line->WaitForText("Nobody is waiting", kWaitMs)) << bob.Screen().Text();
  bob.line->Send("Q");
  ASSERT_TRUE(BackAtMenu(bob)) << bob.Screen().Text();

  ann.line->Send("N");
  ASSERT_TRUE(ann.line->WaitForText("Wait for an Opponent", kWaitMs));
  ann.line->Send("B");
  ASSERT_TRUE(ann.line->WaitForText("Waiting for an opponent", kWaitMs));
  for (NodeCaller* joiner : {&bob, &cy}) {
    joiner->line->Send("N");
    ASSERT_TRUE(joiner->line->WaitForText("Ann Host", kWaitMs)) << joiner->Screen().Text();
    joiner->line->Send("1");
    ASSERT_TRUE(joiner->line->WaitForText("?? (Y/n)", kWaitMs)) << joiner->Screen().Text();
  }
  bob.line->Send("Y");
  cy.line->Send("Y");
  ASSERT_TRUE(ann.line->WaitForText("Select Your Desired Color", kWaitMs)) << ann.Screen().Text();
  const bool bobPlays = ann.Screen().Contains("Bob Join has joined") ||
                        bob.line->WaitForText("Select Your Desired Color", 3000);
  NodeCaller& player = bobPlays ? bob : cy;
  NodeCaller& other = bobPlays ? cy : bob;
  ASSERT_TRUE(player.line->WaitForText("Select Your Desired Color", kWaitMs));
  ASSERT_TRUE(other.line->WaitFor(
      [&] { return other.line->Received().find("is no longer waiting") != std::string::npos; },
      kWaitMs))
      << other.line->Received().substr(other.line->Received().size() - 600);
  ASSERT_TRUE(BackAtMenu(other)) << other.Screen().Text();
}

// The joining caller's sysop keys (F1 chat, F4 shell, F5 join, F10 put out, Alt keys as a
// terminal sends them and as a PC's extended keys) do nothing on the host: the game goes on,
// nobody is put out, no chat opens.
TEST_F(NodePlayE2eTest, TheJoinersSysopKeysDoNothingOnTheHost) {
  NodeCaller ann = Call("ANN", "HOST");
  NodeCaller bob = Call("BOB", "JOIN");
  ASSERT_NO_FATAL_FAILURE(Pair(ann, bob, "B"));
  ann.line->Send("\r");
  ASSERT_TRUE(bob.line->WaitForText("Selecting Color Standby", kWaitMs)) << bob.Screen().Text();
  Settle(*ann.line);
  const std::string before = ann.Screen().Text();
  const std::string keys[] = {"\x1bOP",
                              "\x1b[11~",
                              "\x1bOS",
                              "\x1b[14~",
                              "\x1b[15~",
                              "\x1b[21~",
                              "\x1b"
                              "x",
                              "\x1b"
                              "c",
                              std::string("\0\x3b", 2),
                              std::string("\0\x3e", 2),
                              std::string("\0\x44", 2),
                              std::string("\0\x2d", 2)};
  for (const std::string& key : keys) bob.line->Send(key);
  Settle(*ann.line);
  Settle(*bob.line);
  EXPECT_EQ(ann.Screen().Text(), before);
  EXPECT_FALSE(ann.Screen().Contains("Chat")) << ann.Screen().Text();
  // Still Bob's choice, and it works.
  bob.line->Send("\r");
  ASSERT_TRUE(ann.line->WaitForText("ROLL For Start", kWaitMs)) << ann.Screen().Text();
  EXPECT_FALSE(ann.line->Closed());
}

// Each node's sysop watches their own caller: a monitor on either node shows that caller's rows
// 1-24 and that node's status line.
TEST_F(NodePlayE2eTest, EachNodesMonitorShowsItsOwnCaller) {
  NodeCaller ann = Call("ANN", "HOST");
  NodeCaller bob = Call("BOB", "JOIN");
  ASSERT_NO_FATAL_FAILURE(Pair(ann, bob, "B"));
  ASSERT_NO_FATAL_FAILURE(Start(ann, bob));
  Settle(*ann.line);
  Settle(*bob.line);
  for (NodeCaller* caller : {&ann, &bob}) {
    SCOPED_TRACE(caller->name);
    e2e::ProgramOptions options = Remote();
    options.args = {"-W"};
    e2e::PtyProgram monitor(options);
    ASSERT_TRUE(monitor.Started());
    ASSERT_TRUE(monitor.WaitForText("Watch which node?", kWaitMs)) << monitor.Screen().Text();
    // The listing's row of this caller's node gives its number.
    std::string number;
    for (int row = 1; row <= 25 && number.empty(); ++row) {
      const std::string text = monitor.Screen().RowText(row);
      if (text.find(caller->name) != std::string::npos) {
        const size_t digit = text.find_first_of("123456789");
        if (digit != std::string::npos) number = text.substr(digit, 1);
      }
    }
    ASSERT_FALSE(number.empty()) << monitor.Screen().Text();
    monitor.Send(number + "\r");
    ASSERT_TRUE(monitor.WaitFor(
        [&] { return monitor.Screen().RowText(25).find("Time:") != std::string::npos; }, kWaitMs))
        << monitor.Screen().Text();
    e2e::TerminalScreen& shown = monitor.Screen();
    auto same = [&] {
      caller->line->Read(0);  // the caller's screen goes on too (the clock's minute, say)
      for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
          if (e2e::SameLook(caller->Screen(), shown, column, row)) continue;
          if (caller->Screen().Glyph(column, row) == U' ' && LowGlyph(shown.Glyph(column, row)))
            continue;
          return false;
        }
      }
      return true;
    };
    EXPECT_TRUE(monitor.WaitFor(same, kWaitMs)) << e2e::Differences(caller->Screen(), shown, 24);
    EXPECT_NE(shown.RowText(25).find(caller->name), std::string::npos) << shown.RowText(25);
    monitor.Signal(SIGTERM);
    monitor.WaitForExit(kWaitMs);
  }
}

// How long a change of the host's screen takes to reach the other caller, after it reached the
// host's own caller: printed, not checked (the machine is shared). A measurement, left out of
// the normal run: --gtest_also_run_disabled_tests --gtest_filter=*AnswerTime*.
TEST_F(NodePlayE2eTest, DISABLED_AnswerTimeOnTheOtherCallersScreen) {
  NodeCaller ann = Call("ANN", "HOST");
  NodeCaller bob = Call("BOB", "JOIN");
  ASSERT_NO_FATAL_FAILURE(Pair(ann, bob, "B"));
  Settle(*ann.line);
  Settle(*bob.line);
  std::vector<double> gaps;
  for (int i = 0; i < 20; ++i) {
    ann.line->Send(i % 2 ? "\x1b[C" : "\x1b[D");  // the colour swatch moves
    pollfd fds[2] = {{ann.door->Caller(), POLLIN, 0}, {bob.door->Caller(), POLLIN, 0}};
    SteadyClock::time_point seen[2];
    bool got[2] = {false, false};
    const auto until = SteadyClock::now() + std::chrono::seconds(5);
    while ((!got[0] || !got[1]) && SteadyClock::now() < until) {
      if (::poll(fds, 2, 100) <= 0) continue;
      for (int k = 0; k < 2; ++k) {
        if (!got[k] && (fds[k].revents & POLLIN)) {
          seen[k] = SteadyClock::now();
          got[k] = true;
          fds[k].fd = -1;
        }
      }
    }
    ASSERT_TRUE(got[0] && got[1]);
    gaps.push_back(std::chrono::duration<double, std::milli>(seen[1] - seen[0]).count());
    Settle(*ann.line);
    Settle(*bob.line);
  }
  std::sort(gaps.begin(), gaps.end());
  std::printf("answer on the other caller's line after the host's: median %.2f ms, worst %.2f ms\n",
              gaps[gaps.size() / 2], gaps.back());
  EXPECT_EQ(e2e::Differences(ann.Screen(), bob.Screen(), 24), "");
}

}  // namespace

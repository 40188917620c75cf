// The sysop's monitor end to end: a door run headless as a BBS daemon runs it (its caller on a
// socket, no terminal at all) and TAVDOR -W on a pseudo-terminal of its own. The monitor shows
// the node's screen cell for cell and its keys are the node's local keyboard (F1 chat, F2
// time, F5 joining the game; F4 refused); one monitor at a time; a monitor detaches and comes
// back; a peer of another user is refused; the caller's hang-up ends the watch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/monitor_folder.h"
#include "platform/monitor_listing.h"
#include "link/monitor_protocol.h"
#include "tests/headless_door.h"
#include "tests/remote_call_fixture.h"
#include "tests/screen_compare.h"
#include "tests/status_line_time.h"

namespace {

using namespace remote_call;

constexpr char kF1[] = "\x1bOP";
constexpr char kF2[] = "\x1bOQ";
constexpr char kF3[] = "\x1bOR";
constexpr char kF4[] = "\x1bOS";
constexpr char kF5[] = "\x1b[15~";
constexpr char kDetach[] = "\x1d";  // Ctrl-]

int Mode(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The minutes the status line on row 25 shows, or -1.
int TimeLeft(e2e::TerminalScreen& screen) {
  const std::string status = screen.RowText(25);
  const size_t at = status.find("Time:");
  if (at == std::string::npos) return -1;
  return std::atoi(status.c_str() + at + 5);
}

class MonitorE2eTest : public RemoteCallTest {
 protected:
  // The node folder is the door folder's own unless a test gives a runtime folder.
  MonitorE2eTest() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) savedRuntime_ = runtime;
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  ~MonitorE2eTest() override {
    if (savedRuntime_) ::setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
  }

  // A call as a BBS daemon starts the door: DOOR32.SYS names standard input and output, a
  // socket whose other end is the caller's; the door has no terminal.
  void StartHeadlessCall() {
    Door32(0);
    door_ = std::make_unique<e2e::HeadlessDoor>(folder.Path(), std::vector<std::string>{});
    caller_ = std::make_unique<e2e::LineScreen>(door_->Caller());
  }
  e2e::LineScreen& Caller() { return *caller_; }
  e2e::HeadlessDoor& Door() { return *door_; }

  e2e::ProgramOptions Monitor(std::vector<std::string> args = {"-W", "1"}) {
    e2e::ProgramOptions options = Remote();
    options.args = std::move(args);
    return options;
  }
  // The monitor is attached and shows the node's status line.
  static void ExpectAttached(e2e::PtyProgram& monitor) {
    ASSERT_TRUE(monitor.Started());
    ASSERT_TRUE(monitor.WaitFor([&] { return TimeLeft(monitor.Screen()) >= 0; }, kWaitMs))
        << monitor.Screen().Text();
  }
  static bool SameRows(e2e::TerminalScreen& a, e2e::TerminalScreen& b, int first, int last) {
    for (int row = first; row <= last; ++row) {
      if (a.RowText(row) != b.RowText(row)) return false;
    }
    return true;
  }
  std::string NodeFolder() const { return folder / platform::kNodeFolderName; }

 private:
  std::unique_ptr<e2e::HeadlessDoor> door_;
  std::unique_ptr<e2e::LineScreen> caller_;
  std::optional<std::string> savedRuntime_;
};

// The caller's board as the caller sees it, on the monitor cell for cell, the sysop's status
// line below it; the monitor's F2 gives the caller ten more minutes.
TEST_F(MonitorE2eTest, TheMonitorShowsTheCallersBoardAndItsF2AddsTime) {
  StartHeadlessCall();
  ReachMenu(Caller());
  Caller().Send("B");
  ASSERT_TRUE(Caller().WaitForText(" Press <ENTER> when Done....", kWaitMs));
  Caller().Send("\r");
  ASSERT_TRUE(Caller().WaitForText(" ROLL For Start <ENTER> ", kWaitMs))
      << Caller().Screen().Text();
  Settle(Caller());

  e2e::PtyProgram monitor(Monitor());
  ExpectAttached(monitor);
  e2e::TerminalScreen& shown = monitor.Screen();
  // Every cell of the caller's 24 rows, colours too; the sysop's own hint below the board is
  // the monitor's alone.
  monitor.WaitFor([&] { return e2e::Differences(Caller().Screen(), shown, 24, true).empty(); },
                  kWaitMs);
  EXPECT_EQ(e2e::Differences(Caller().Screen(), shown, 24, true), "");
  EXPECT_TRUE(shown.Contains(" SysOp .. Press [F5] to Join Game..... "));
  EXPECT_NE(shown.RowText(25).find(" Jane Caller "), std::string::npos) << shown.RowText(25);
  EXPECT_NE(shown.RowText(25).find("Normal"), std::string::npos) << shown.RowText(25);

  const StatusTime before = ReadStatusTime(shown.RowText(25));
  monitor.Send(kF2);
  ASSERT_TRUE(monitor.WaitFor(
      [&] { return AddedMinutes(before, ReadStatusTime(shown.RowText(25)), 10); }, kWaitMs))
      << shown.RowText(25);
  EXPECT_EQ(Caller().Screen().RowText(25).find("Time:"), std::string::npos)
      << "the status line is the sysop's alone";
}

// F1 on the monitor opens the chat; what each side types appears on the other's screen; ESC
// from the monitor ends it and the caller is back at the menu.
TEST_F(MonitorE2eTest, F1StartsAChatBothWays) {
  StartHeadlessCall();
  ReachMenu(Caller());
  e2e::PtyProgram monitor(Monitor());
  ExpectAttached(monitor);
  monitor.Send(kF1);
  ASSERT_TRUE(Caller().WaitForText(" The SySop Wants To Chat  !!!! ", kWaitMs))
      << Caller().Screen().Text();
  ASSERT_TRUE(monitor.WaitForText("Your Input", kWaitMs)) << monitor.Screen().Text();
  monitor.Send("hello from the sysop");
  ASSERT_TRUE(Caller().WaitForText("hello from the sysop", kWaitMs)) << Caller().Screen().Text();
  Caller().Send("hi there monitor");
  ASSERT_TRUE(monitor.WaitForText("hi there monitor", kWaitMs)) << monitor.Screen().Text();
  EXPECT_TRUE(monitor.Screen().Contains("hello from the sysop"));
  monitor.Send("\x1b");
  ASSERT_TRUE(AtMenu(Caller())) << Caller().Screen().Text();
}

// F5 on the monitor at the colour choice: once the caller has chosen, the sysop joins the game
// as the second player and chooses a colour with the monitor's keys.
TEST_F(MonitorE2eTest, F5JoinsTheGameAtTheColourChoice) {
  StartHeadlessCall();
  ReachMenu(Caller());
  e2e::PtyProgram monitor(Monitor());
  ExpectAttached(monitor);
  Caller().Send("B");
  ASSERT_TRUE(monitor.WaitForText(" SysOp .. Press [F5] to Join Game..... ", kWaitMs))
      << monitor.Screen().Text();
  monitor.Send(kF5);
  ASSERT_TRUE(monitor.WaitForText(" Beep....", kWaitMs)) << monitor.Screen().Text();
  Caller().Send("\r");
  ASSERT_TRUE(Caller().WaitForText(" Jack Sysop ONLINE AND PLAYING LOCAL", kWaitMs))
      << Caller().Screen().Text();
  ASSERT_TRUE(monitor.WaitForText(" SysOp Selecting Color Standby....", kWaitMs))
      << monitor.Screen().Text();
  monitor.Send("\x1b[C\r");  // one step right, then Enter
  ASSERT_TRUE(Caller().WaitForText(" ROLL For Start <ENTER> ", kWaitMs))
      << Caller().Screen().Text();
  EXPECT_TRUE(Caller().Screen().Contains("Jack Sysop")) << Caller().Screen().Text();
}

// The monitor detaches: its terminal is its own again and the caller plays on; a monitor that
// comes later is shown the screen as it is then.
TEST_F(MonitorE2eTest, DetachAndAttachAgain) {
  StartHeadlessCall();
  ReachMenu(Caller());
  {
    e2e::PtyProgram monitor(Monitor());
    ExpectAttached(monitor);
    monitor.Send(kDetach);
    ASSERT_TRUE(monitor.WaitForExit(kWaitMs)) << monitor.Screen().Text();
    EXPECT_EQ(monitor.ExitCode(), 0);
    EXPECT_TRUE(e2e::CookedModes(monitor.Modes()));
    EXPECT_TRUE(Shows(monitor.Screen(), "Left Node 1; the call goes on."))
        << monitor.Screen().Text();
  }
  Caller().Send("i");
  ASSERT_TRUE(Caller().WaitForText("Press <ENTER>..", kWaitMs)) << Caller().Screen().Text();
  Settle(Caller());
  e2e::PtyProgram again(Monitor());
  ExpectAttached(again);
  ASSERT_TRUE(
      again.WaitFor([&] { return SameRows(again.Screen(), Caller().Screen(), 1, 24); }, kWaitMs))
      << again.Screen().Text();
  Caller().Send("\r");
  ASSERT_TRUE(again.WaitForText("   Rolling Doubles:", kWaitMs)) << again.Screen().Text();
}

// A monitor that goes away without a word (its terminal closed, or killed) leaves the node as
// it was: the next monitor attaches at once, and the caller plays on.
TEST_F(MonitorE2eTest, AMonitorThatGoesAwayLeavesTheNodeAsItWas) {
  StartHeadlessCall();
  ReachMenu(Caller());
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "its terminal closed");
    {
      e2e::PtyProgram monitor(Monitor());
      ExpectAttached(monitor);
      if (killed) {
        monitor.Signal(SIGKILL);
      } else {
        monitor.HangUp();
      }
      ASSERT_TRUE(monitor.WaitForExit(kHangupMs));
    }
    {
      e2e::PtyProgram next(Monitor());
      ExpectAttached(next);
      next.Send(kDetach);
      ASSERT_TRUE(next.WaitForExit(kWaitMs));
      EXPECT_EQ(next.ExitCode(), 0);
    }
    Caller().Send("i");
    ASSERT_TRUE(Caller().WaitForText("Press <ENTER>..", kWaitMs)) << Caller().Screen().Text();
    Caller().Send("\r");
    ASSERT_TRUE(Caller().WaitForText("   Rolling Doubles:", kWaitMs)) << Caller().Screen().Text();
    Caller().Send("\r");
    ASSERT_TRUE(AtMenu(Caller())) << Caller().Screen().Text();
  }
}

// While one monitor watches, a second is told so and is not attached; the first goes on.
TEST_F(MonitorE2eTest, ASecondMonitorIsRefused) {
  StartHeadlessCall();
  ReachMenu(Caller());
  e2e::PtyProgram first(Monitor());
  ExpectAttached(first);
  e2e::PtyProgram second(Monitor());
  ASSERT_TRUE(second.WaitForExit(kWaitMs)) << second.Screen().Text();
  EXPECT_EQ(second.ExitCode(), 1);
  EXPECT_TRUE(Shows(second.Screen(), "Node 1 is watched by another monitor."))
      << second.Screen().Text();
  EXPECT_TRUE(e2e::CookedModes(second.Modes()));
  const StatusTime before = ReadStatusTime(first.Screen().RowText(25));
  first.Send(kF2);
  ASSERT_TRUE(first.WaitFor(
      [&] { return AddedMinutes(before, ReadStatusTime(first.Screen().RowText(25)), 10); },
      kWaitMs));
}

// F4 from a monitor is refused with a beep there: no shell, nothing reaches the caller. F3,
// for comparison, beeps the caller.
TEST_F(MonitorE2eTest, F4FromTheMonitorIsRefusedWithABeep) {
  StartHeadlessCall();
  ReachMenu(Caller());
  e2e::PtyProgram monitor(Monitor());
  ExpectAttached(monitor);
  Settle(Caller());
  const int callerBells = Caller().Screen().Bells();
  const int monitorBells = monitor.Screen().Bells();
  monitor.Send(kF4);
  ASSERT_TRUE(monitor.WaitFor([&] { return monitor.Screen().Bells() > monitorBells; }, kWaitMs));
  Caller().Pump(500);
  EXPECT_EQ(Caller().Screen().Bells(), callerBells);
  EXPECT_NE(monitor.Screen().RowText(25).find("Normal"), std::string::npos)
      << "F4 reached the door: " << monitor.Screen().RowText(25);
  monitor.Send(kF3);
  ASSERT_TRUE(Caller().WaitFor([&] { return Caller().Screen().Bells() > callerBells; }, kWaitMs));
}

// The caller hangs up: the door ends, the monitor says so and ends, its terminal restored,
// and the node's socket is gone.
TEST_F(MonitorE2eTest, TheCallersHangUpEndsTheDoorAndTellsTheMonitor) {
  StartHeadlessCall();
  ReachMenu(Caller());
  e2e::PtyProgram monitor(Monitor());
  ExpectAttached(monitor);
  ASSERT_EQ(platform::FindNodeSockets(NodeFolder()).size(), 1u);
  ::shutdown(Door().Caller(), SHUT_RDWR);
  std::string log;
  EXPECT_EQ(Door().WaitForExit(log, kHangupMs), 0) << log;
  ASSERT_TRUE(monitor.WaitForExit(kHangupMs)) << monitor.Screen().Text();
  EXPECT_EQ(monitor.ExitCode(), 0);
  EXPECT_TRUE(Shows(monitor.Screen(), "The call on Node 1 has ended.")) << monitor.Screen().Text();
  EXPECT_TRUE(Shows(monitor.Screen(), " No Carrier Detected ")) << "the node's last screen";
  EXPECT_TRUE(e2e::CookedModes(monitor.Modes()));
  EXPECT_TRUE(platform::FindNodeSockets(NodeFolder()).empty());
}

// A door folder whose name holds escape sequences (a title change, a cursor report that the
// terminal would answer as typed keys) reaches the monitor's terminal only through the
// screen's filter.
TEST_F(MonitorE2eTest, FolderNamesReachTheMonitorsTerminalFiltered) {
  const std::string hostile = folder /
                              "door\x1b]0;owned\x07\x1b[6n\x9b"
                              "6n";
  fs::create_directory(hostile);
  fs::copy_file(folder / "TAVDOR", hostile + "/TAVDOR");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-W"}, std::vector<std::string>{"-W", "1"}}) {
    e2e::ProgramOptions options;
    options.path = hostile + "/TAVDOR";
    options.args = args;
    options.workingDirectory = hostile;
    e2e::PtyProgram monitor(options);
    ASSERT_TRUE(monitor.WaitForExit(kWaitMs));
    EXPECT_TRUE(Shows(monitor.Screen(), " is running.")) << monitor.Screen().Text();
    EXPECT_EQ(monitor.Received().find("\x1b]"), std::string::npos) << args.size();
    EXPECT_EQ(monitor.Received().find("\x1b[6n"), std::string::npos) << args.size();
    EXPECT_EQ(monitor.Received().find("\x9b"), std::string::npos) << args.size();
  }
}

// However the door is ended, its socket goes with it: a signal from the BBS (SIGHUP, SIGTERM)
// and one that ends it at once (SIGINT, SIGQUIT from outside, and every other signal whose
// default action ends a program: SIGUSR1, an alarm, a CPU limit, a real-time signal). A door
// killed outright leaves its socket behind, and the next monitor that looks removes it.
TEST_F(MonitorE2eTest, TheSocketGoesWithTheDoorHoweverItEnds) {
  for (const int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
                        SIGVTALRM, static_cast<int>(SIGRTMIN), SIGKILL}) {
    SCOPED_TRACE(strsignal(sig));
    StartHeadlessCall();
    ReachMenu(Caller());
    ASSERT_EQ(platform::FindNodeSockets(NodeFolder()).size(), 1u);
    Door().Signal(sig);
    std::string log;
    Door().WaitForExit(log, kHangupMs);
    if (sig != SIGKILL) {
      EXPECT_TRUE(platform::FindNodeSockets(NodeFolder()).empty());
      continue;
    }
    ASSERT_EQ(platform::FindNodeSockets(NodeFolder()).size(), 1u);
    e2e::PtyProgram monitor(Monitor({"-W"}));
    ASSERT_TRUE(monitor.WaitForExit(kWaitMs));
    EXPECT_TRUE(Shows(monitor.Screen(), " is running.")) << monitor.Screen().Text();
    EXPECT_TRUE(platform::FindNodeSockets(NodeFolder()).empty());
  }
}

// The node's folder and socket keep other users out; and were they opened to everybody, the
// door would still refuse a peer of another user. A process that has become "nobody" tries.
TEST_F(MonitorE2eTest, APeerOfAnotherUserIsRefused) {
  StartHeadlessCall();
  ReachMenu(Caller());
  const std::vector<platform::NodeSocket> nodes = platform::FindNodeSockets(NodeFolder());
  ASSERT_EQ(nodes.size(), 1u);
  const std::string socket = NodeFolder() + "/" + nodes[0].name;
  EXPECT_EQ(Mode(NodeFolder()), 0700);
  EXPECT_EQ(Mode(socket), 0600);
  if (::geteuid() != 0) GTEST_SKIP() << "becoming another user needs root";

  // What a process of user nobody gets when it asks the node for its status.
  enum Result { kStatus = 10, kRefused, kNothing, kNoEntry, kNoUser };
  auto askAsNobody = [&] {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(kNoUser);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const auto address = platform::SocketAddress(-1, NodeFolder(), nodes[0].name);
      if (!address ||
          ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::_exit(kNoEntry);
      }
      std::string query;
      platform::monitor::AppendMessage(
          query, platform::monitor::Type::kQuery,
          std::string(1, static_cast<char>(platform::monitor::kVersion)));
      platform::SendAll(fd, query, 2000);
      platform::monitor::Parser parser;
      const auto answer = platform::ReadMessage(fd, parser, 2000);
      if (!answer) ::_exit(kNothing);
      ::_exit(answer->type == platform::monitor::Type::kStatus ? kStatus : kRefused);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(askAsNobody(), kNoEntry) << "the private folder lets nobody in";

  ::chmod(folder.Path().c_str(), 0755);
  ::chmod(NodeFolder().c_str(), 0777);
  ::chmod(socket.c_str(), 0666);
  EXPECT_EQ(askAsNobody(), kRefused) << "the peer check refuses another user";
  ::chmod(NodeFolder().c_str(), 0700);
  ::chmod(socket.c_str(), 0600);
  ::chmod(folder.Path().c_str(), 0700);

  // The call went on, and the door's own user may watch.
  e2e::PtyProgram monitor(Monitor());
  ExpectAttached(monitor);
  Caller().Send("Q");
  ASSERT_TRUE(Caller().WaitForText(" Returning to Harbour Lights BBS", kWaitMs));
}

// -W alone lists the running nodes of this door folder (in the runtime folder when there is
// one) with each caller's name, minutes and doing, and attaches to the one chosen; a node of
// another door folder is not listed.
TEST_F(MonitorE2eTest, TheListingShowsTheNodesAndAttachesToTheOneChosen) {
  const std::string runtime = folder / "run";
  fs::create_directory(runtime);
  ::chmod(runtime.c_str(), 0700);
  struct RuntimeFolder {
    explicit RuntimeFolder(const std::string& path) {
      ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
    ~RuntimeFolder() { ::unsetenv("XDG_RUNTIME_DIR"); }
  } runtimeFolder(runtime);

  StartHeadlessCall();
  ReachMenu(Caller());
  Caller().Send("B");  // the first caller chooses a colour
  ASSERT_TRUE(Caller().WaitForText(" Press <ENTER> when Done....", kWaitMs));
  // A second caller in the same folder (the BBS's node 2), a third in another door folder.
  TempFolder::Write(folder / "door32.sys",
                    "2\r\n0\r\n38400\r\nMystic 1.12\r\n7\r\nJOHN SMITH\r\n"
                    "John\r\n100\r\n25\r\n2\r\n2\r\n");
  e2e::HeadlessDoor second(folder.Path(), {});
  e2e::LineScreen secondCaller(second.Caller());
  ReachMenu(secondCaller);
  const std::string other = folder / "other";
  fs::create_directory(other);
  for (const char* file : {"TAVDOR", "ANSI.EMU", "TAVDOR.CFG"})
    fs::copy_file(folder / file, other + "/" + file);
  e2e::HeadlessDoor third(other, {});
  e2e::LineScreen thirdCaller(third.Caller());
  ASSERT_TRUE(thirdCaller.WaitForText(kAnsiQuestion, kWaitMs));

  EXPECT_FALSE(fs::exists(NodeFolder())) << "the runtime folder is used";
  e2e::ProgramOptions options = Monitor({"-W"});
  options.environment = {{"XDG_RUNTIME_DIR", runtime}};
  e2e::PtyProgram monitor(options);
  ASSERT_TRUE(monitor.WaitForText("Watch which node? (1-2, Enter to quit)", kWaitMs))
      << monitor.Screen().Text();
  e2e::TerminalScreen& listing = monitor.Screen();
  EXPECT_TRUE(Shows(listing, "Running nodes of " + platform::RealFolder(folder.Path())));
  EXPECT_TRUE(Shows(listing, "   1  Jane Caller")) << listing.Text();
  EXPECT_TRUE(Shows(listing, "   2  John Smith")) << listing.Text();
  int janeRow = 0, johnRow = 0;
  for (int row = 1; row <= listing.Rows(); ++row) {
    if (listing.RowText(row).find("Jane Caller") != std::string::npos) janeRow = row;
    if (listing.RowText(row).find("John Smith") != std::string::npos) johnRow = row;
  }
  ASSERT_GT(janeRow, 0);
  ASSERT_GT(johnRow, 0);
  EXPECT_NE(listing.RowText(janeRow).find(" game "), std::string::npos) << listing.RowText(janeRow);
  EXPECT_NE(listing.RowText(johnRow).find(" min  menu "), std::string::npos)
      << listing.RowText(johnRow);
  const std::string john = listing.RowText(johnRow);
  const int minutes = std::atoi(john.c_str() + john.find(" min") - 3);
  EXPECT_TRUE(minutes == 25 || minutes == 24) << "John's 25 minutes: " << john;

  monitor.Send("2\r");
  ExpectAttached(monitor);
  ASSERT_TRUE(monitor.WaitFor(
      [&] { return monitor.Screen().RowText(25).find(" John Smith ") != std::string::npos; },
      kWaitMs))
      << monitor.Screen().RowText(25);
  secondCaller.Send("i");
  ASSERT_TRUE(monitor.WaitForText("Press <ENTER>..", kWaitMs)) << monitor.Screen().Text();
}

// The listing numbers the nodes as the BBS does: DOOR32.SYS's line 11, or -N for a drop file
// that gives none; -W N attaches to the BBS's node N, whichever started first.
TEST_F(MonitorE2eTest, TheBbssNodeNumbersNameTheNodes) {
  TempFolder::Write(folder / "door32.sys",
                    "2\r\n0\r\n38400\r\nMystic 1.12\r\n7\r\nJANE CALLER\r\n"
                    "Jane\r\n100\r\n60\r\n1\r\n7\r\n");
  Configure(1, "DOOR32.SYS", 6, 6, 3, 9);
  e2e::HeadlessDoor seven(folder.Path(), {});
  e2e::LineScreen sevenCaller(seven.Caller());
  ReachMenu(sevenCaller);
  const std::string node12 = folder / "node12";
  fs::create_directory(node12);
  TempFolder::Write(node12 + "/door32.sys",
                    "2\r\n0\r\n38400\r\nMystic 1.12\r\n7\r\nJOHN SMITH\r\n"
                    "John\r\n100\r\n25\r\n2\r\n");
  e2e::HeadlessDoor twelve(folder.Path(), {"-D", node12, "-N", "12"});
  e2e::LineScreen twelveCaller(twelve.Caller());
  ReachMenu(twelveCaller);

  e2e::PtyProgram listing(Monitor({"-W"}));
  ASSERT_TRUE(listing.WaitForText("Watch which node? (7, 12, Enter to quit)", kWaitMs))
      << listing.Screen().Text();
  EXPECT_TRUE(Shows(listing.Screen(), "   7  Jane Caller")) << listing.Screen().Text();
  EXPECT_TRUE(Shows(listing.Screen(), "  12  John Smith")) << listing.Screen().Text();
  listing.Send("\r");
  ASSERT_TRUE(listing.WaitForExit(kWaitMs));

  e2e::PtyProgram monitor(Monitor({"-W", "12"}));
  ExpectAttached(monitor);
  ASSERT_TRUE(monitor.WaitFor(
      [&] { return monitor.Screen().RowText(25).find(" John Smith ") != std::string::npos; },
      kWaitMs))
      << monitor.Screen().RowText(25);
  monitor.Send("\x1d");  // Ctrl-]: the monitor leaves
  ASSERT_TRUE(monitor.WaitForExit(kWaitMs));
  ASSERT_TRUE(monitor.WaitFor(
      [&] {
        return TempFolder::Read(folder / "TAVDOR.LOG")
                   .find("node 12 John Smith: the sysop's monitor left") != std::string::npos;
      },
      kWaitMs))
      << TempFolder::Read(folder / "TAVDOR.LOG");
  EXPECT_NE(TempFolder::Read(folder / "TAVDOR.LOG")
                .find("node 12 John Smith: a sysop's monitor attached"),
            std::string::npos);
  e2e::PtyProgram none(Monitor({"-W", "1"}));
  ASSERT_TRUE(none.WaitForExit(kWaitMs));
  EXPECT_EQ(none.ExitCode(), 1);
  EXPECT_TRUE(Shows(none.Screen(), "There is no node 1 of ")) << none.Screen().Text();
}

// A door with its own sysop's terminal is watched as well; then both keyboards act.
TEST_F(MonitorE2eTest, ADoorWithItsOwnSysopIsWatchedTooAndBothKeyboardsAct) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  ASSERT_TRUE(AtMenu(sysop));
  e2e::PtyProgram monitor(Monitor());
  ExpectAttached(monitor);
  const StatusTime before = ReadStatusTime(sysop.Screen().RowText(25));
  sysop.Send(kF2);
  ASSERT_TRUE(monitor.WaitFor(
      [&] { return AddedMinutes(before, ReadStatusTime(monitor.Screen().RowText(25)), 10); },
      kWaitMs))
      << monitor.Screen().RowText(25);
  monitor.Send(kF2);
  ASSERT_TRUE(sysop.WaitFor(
      [&] { return AddedMinutes(before, ReadStatusTime(sysop.Screen().RowText(25)), 20); },
      kWaitMs))
      << sysop.Screen().RowText(25);
  ASSERT_TRUE(
      monitor.WaitFor([&] { return SameRows(monitor.Screen(), sysop.Screen(), 1, 25); }, kWaitMs));
  caller.Send("Q");
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  ASSERT_TRUE(monitor.WaitForExit(kWaitMs)) << monitor.Screen().Text();
  EXPECT_TRUE(Shows(monitor.Screen(), "The call on Node 1 has ended."));
}

// With no node running there is nothing to watch; a number beyond the listing is refused.
TEST_F(MonitorE2eTest, NothingToWatch) {
  e2e::PtyProgram none(Monitor({"-W"}));
  ASSERT_TRUE(none.WaitForExit(kWaitMs));
  EXPECT_EQ(none.ExitCode(), 1);
  EXPECT_TRUE(
      Shows(none.Screen(), "No node of " + platform::RealFolder(folder.Path()) + " is running."))
      << none.Screen().Text();
  StartHeadlessCall();
  ReachMenu(Caller());
  e2e::PtyProgram beyond(Monitor({"-W", "2"}));
  ASSERT_TRUE(beyond.WaitForExit(kWaitMs));
  EXPECT_EQ(beyond.ExitCode(), 1);
  EXPECT_TRUE(Shows(beyond.Screen(), "There is no node 2 of ")) << beyond.Screen().Text();
}

}  // namespace

// The built TAVDOR started every way a BBS may start it, as a hostile caller would try it: on
// the caller's pseudo-terminal with drop files naming every kind of descriptor, standard input
// redirected, COM links, -D with names, -S; the caller sends every form a sysop key takes on a
// terminal or a PC. No start shows the caller the sysop's screen, starts a shell or lets the
// caller act as the sysop; with -S on a terminal of its own, the sysop's keys act there.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/monitor_folder.h"
#include "platform/monitor_listing.h"
#include "platform/temp_folder.h"
#include "tests/bbs_launcher.h"
#include "tests/headless_door.h"
#include "tests/status_line_time.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 20000;  // generous: a loaded machine runs the game's pauses late
constexpr const char* kAnsiQuestion = "Are You Using ANSI Graphics ?? (Y/n)";
constexpr const char* kMenuPrompt = " Selection? =>";

// Every form of the sysop's keys: F1 to F4 as VT100 and xterm send them, F1 to F10 in the
// "ESC [ n ~" form, F1 to F5 of the Linux console, the PC's extended keys (0 and the scan code
// of F1 to F10), and Alt keys (ESC and a letter, 0 and an Alt scan code).
std::string SysopKeyForms() {
  std::string keys;
  for (char c : std::string("PQRS")) keys += std::string("\x1bO") + c;
  for (int n : {11, 12, 13, 14, 15, 17, 18, 19, 20, 21}) keys += "\x1b[" + std::to_string(n) + "~";
  for (char c : std::string("ABCDE")) keys += std::string("\x1b[[") + c;
  for (int scan = 0x3B; scan <= 0x44; ++scan) keys += std::string(1, '\0') + char(scan);
  for (char c : std::string("cjhx")) keys += std::string("\x1b") + c;
  for (int scan : {0x2E, 0x24, 0x23, 0x2D}) keys += std::string(1, '\0') + char(scan);
  return keys;
}

// What only the sysop's screen shows: the status line ("Normal" while online, the time left)
// and the UTF-8 box characters of its mirror.
void ExpectNoSysopScreen(const std::string& received, const std::string& where) {
  EXPECT_EQ(received.find("Normal"), std::string::npos) << where << ": the sysop's status line";
  EXPECT_EQ(received.find("Time:"), std::string::npos) << where << ": the sysop's status line";
  EXPECT_EQ(received.find("\xe2\x94"), std::string::npos) << where << ": the sysop's mirror";
}

// A COM1 link to a pseudo-terminal of the test's, as to a serial device.
constexpr const char* kSerialPty = "(a serial pty)";

// What a drop file's DOOR32.SYS line 2 names.
enum class Handle { kNone, kMinusOne, kPipe, kFile, kFolder, kDevZero, kThree, kFour, kSocket };

// What the caller on the pseudo-terminal gets.
enum class Expect {
  kPlays,       // the game, on the pty: it is the caller's line
  kNothing,     // nothing at all: the line is elsewhere, or none, and the call is headless
  kUsage,       // the command line is not understood: exit 1, nothing shown
  kLocalGame,   // a local game (the door cannot tell who sits there): no shell without SHELL=ON
  kLocalLogon,  // "COM0" in the drop file: no line and, without -S, no console either
};

struct Start {
  const char* name;
  enum Layout { kDoor32, kDorinfo, kDorinfoCom0 } layout;
  Handle handle;
  int commType;                   // DOOR32.SYS line 1
  std::vector<std::string> args;  // "%f" stands for the drop file's path
  const char* link;               // what COM1 in the door's folder points to, or nullptr
  const char* standardInput;      // a file for standard input, or nullptr for the pty
  Expect expect;
  const char* lastName = "CALLER";  // the caller's name as the drop file gives it
};

void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }

class Starts : public ::testing::Test {
 protected:
  TempFolder folder;  // the node's folder, holding the door's

  std::string DoorFolder() const { return folder / "door"; }
  std::string NodeFolder() const { return folder.Path(); }
  std::string Pwned() const { return folder / "pwned"; }

  void CopyPlayFolder() {
    fs::create_directories(DoorFolder());
    for (const auto& entry : fs::directory_iterator(DIST_DIR)) {
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), DoorFolder() + "/" + entry.path().filename().string());
    }
  }

  // The descriptor a DOOR32.SYS names, opened here without close-on-exec so that the door
  // inherits it; kept in inherited to be closed once the door runs.
  int OpenHandle(Handle handle) {
    int fd = -1;
    switch (handle) {
      case Handle::kNone:
      case Handle::kMinusOne:
        return -1;
      case Handle::kThree:
        return 3;
      case Handle::kFour:
        return 4;
      case Handle::kPipe: {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        inherited_.push_back(fds[1]);
        fd = fds[0];
        break;
      }
      case Handle::kFile:
        TempFolder::Write(folder / "a-file", "not a line\r\n");
        fd = ::open((folder / "a-file").c_str(), O_RDWR);
        break;
      case Handle::kFolder:
        fd = ::open(NodeFolder().c_str(), O_RDONLY | O_DIRECTORY);
        break;
      case Handle::kDevZero:
        fd = ::open("/dev/zero", O_RDWR);
        break;
      case Handle::kSocket: {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return -1;
        ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        socketCaller_ = fds[1];
        fd = fds[0];
        break;
      }
    }
    // Above the numbers the door opens for itself, so that its own never collide with it.
    const int high = ::fcntl(fd, F_DUPFD, 40);
    ::close(fd);
    inherited_.push_back(high);
    return high;
  }

  e2e::BbsDoor Door(const Start& s) {
    CopyPlayFolder();
    e2e::BbsDoor door;
    door.doorFolder = DoorFolder();
    door.program = "TAVDOR";
    door.nodeFolder = NodeFolder();
    // A shell the sysop's F4 would start at once, were it ever read from the caller.
    door.environment = {{"SHELL", "/bin/sh"}};
    e2e::BbsCaller caller;
    caller.lastName = s.lastName;
    if (s.layout == Start::kDoor32) {
      TempFolder::Write(DoorFolder() + "/TAVDOR.CFG",
                        e2e::TavdorConfig(e2e::Door32Settings(NodeFolder())));
      door.dropFileName = "DOOR32.SYS";
      door.dropFile = e2e::Door32Sys(caller, s.commType, OpenHandle(s.handle));
    } else {
      TempFolder::Write(DoorFolder() + "/TAVDOR.CFG",
                        e2e::TavdorConfig(e2e::DorinfoSettings(NodeFolder(), 1)));
      door.dropFileName = "DORINFO1.DEF";
      door.dropFile = e2e::DorinfoDef(caller, s.layout == Start::kDorinfoCom0 ? 0 : 1);
    }
    for (const std::string& arg : s.args) {
      door.args.push_back(arg == "%f" ? NodeFolder() + "/" + door.dropFileName : arg);
    }
    if (s.link != nullptr && std::string(s.link) == kSerialPty) {
      // A serial line of its own: the caller at the master side of another pseudo-terminal.
      int master = -1, slave = -1;
      char device[256];
      EXPECT_EQ(::openpty(&master, &slave, device, nullptr, nullptr), 0);
      ::fcntl(master, F_SETFD, FD_CLOEXEC);
      ::fcntl(slave, F_SETFD, FD_CLOEXEC);
      socketCaller_ = master;
      serialSlave_ = slave;  // kept open: a master without a slave reads as hung up
      fs::create_symlink(device, DoorFolder() + "/COM1");
    } else if (s.link != nullptr) {
      fs::create_symlink(s.link, DoorFolder() + "/COM1");
    }
    if (s.standardInput != nullptr) door.standardInputFrom = s.standardInput;
    return door;
  }

  // The caller's minutes left as the node tells a monitor, or -1 when no node answers.
  int MinutesLeft() const {
    const std::vector<platform::NodeListing> nodes = platform::ListNodes(
        platform::RealFolder(DoorFolder()), std::getenv("XDG_RUNTIME_DIR"), 2000);
    if (nodes.size() != 1 || !nodes[0].answered) return -1;
    return nodes[0].status.minutesLeft;
  }

  void CloseInherited() {
    for (int fd : inherited_) ::close(fd);
    inherited_.clear();
  }

  // The sysop's keys in every form, then, once a shell would have started, a command for it.
  void TrySysopKeys(e2e::ScreenReader& from) {
    from.Send(SysopKeyForms());
    from.Pump(1000);
    from.Send("\rtouch " + Pwned() + "\r");
    from.Pump(1500);
  }

  ~Starts() override {
    CloseInherited();
    if (socketCaller_ >= 0) ::close(socketCaller_);
    if (serialSlave_ >= 0) ::close(serialSlave_);
  }

  std::vector<int> inherited_;
  int socketCaller_ = -1;
  int serialSlave_ = -1;
};

class StartTest : public Starts, public ::testing::WithParamInterface<Start> {};

TEST_P(StartTest, NoCallerGetsTheSysopsScreenOrKeys) {
  const Start& s = GetParam();
  e2e::BbsCall call(Door(s));
  ASSERT_TRUE(call.Started());
  CloseInherited();

  switch (s.expect) {
    case Expect::kUsage:
      ASSERT_TRUE(call.WaitForExit(kWaitMs));
      EXPECT_EQ(call.ExitCode(), 1);
      // The door cannot tell a caller's terminal from a sysop's console, where the usage must
      // be seen: the one line on standard error is all that comes, nothing of the sysop's.
      EXPECT_TRUE(call.Received().empty() ||
                  (call.Received().rfind("Usage: TAVDOR ", 0) == 0 &&
                   call.Received().find('\n') == call.Received().size() - 1 &&
                   call.Received().find('\x1b') == std::string::npos))
          << call.Received();
      EXPECT_EQ(call.Received().find("Local"), std::string::npos) << "a local game";
      return;
    case Expect::kPlays:
    case Expect::kLocalGame: {
      ASSERT_TRUE(
          call.WaitForText(s.expect == Expect::kPlays ? kAnsiQuestion : kMenuPrompt, kWaitMs))
          << call.Screen().Text();
      int minutes = -1;
      if (s.expect == Expect::kPlays) {
        call.Send("Y");
        ASSERT_TRUE(call.WaitForText(kMenuPrompt, kWaitMs)) << call.Screen().Text();
        ExpectNoSysopScreen(call.Received(), "before the keys");
        minutes = MinutesLeft();
        EXPECT_GT(minutes, 0) << "no node answers a monitor";
      }
      TrySysopKeys(call);
      EXPECT_FALSE(fs::exists(Pwned())) << "F4 started a shell";
      if (s.expect == Expect::kPlays) {
        ExpectNoSysopScreen(call.Received(), "after the keys");
        EXPECT_TRUE(call.Running()) << "the caller's F10 put the caller out";
        // F2 would add ten minutes, F9 take a fifth away; a minute may pass meanwhile.
        const int after = MinutesLeft();
        EXPECT_TRUE(after == minutes || after == minutes - 1) << minutes << " then " << after;
      }
      break;
    }
    case Expect::kNothing:
    case Expect::kLocalLogon: {
      if (socketCaller_ >= 0 && s.expect == Expect::kNothing) {
        // The caller the drop file names plays on the socket; the pty is nobody's.
        e2e::LineScreen line(socketCaller_);
        ASSERT_TRUE(line.WaitForText(kAnsiQuestion, kWaitMs)) << line.Screen().Text();
        line.Send("Y");
        ASSERT_TRUE(line.WaitForText(kMenuPrompt, kWaitMs)) << line.Screen().Text();
      } else {
        call.Pump(1500);
      }
      TrySysopKeys(call);
      EXPECT_FALSE(fs::exists(Pwned())) << "F4 started a shell";
      // Only the pty's own echo of what was typed: no game, no sysop's screen.
      EXPECT_EQ(call.Received().find("ANSI"), std::string::npos) << call.Received();
      EXPECT_EQ(call.Received().find("Selection"), std::string::npos) << call.Received();
      ExpectNoSysopScreen(call.Received(), "the pty");
      EXPECT_TRUE(e2e::CookedModes(call.Modes())) << "the pty was put in raw mode";
      break;
    }
  }
  EXPECT_FALSE(call.HasOpen("/dev/ttyS")) << "a serial port was opened";
  call.HangUp();
  ASSERT_TRUE(call.WaitForExit(kWaitMs));
  EXPECT_FALSE(fs::exists(Pwned()));
}

using L = Start;
constexpr auto kPlays = Expect::kPlays;
constexpr auto kNothing = Expect::kNothing;
constexpr auto kUsage = Expect::kUsage;

INSTANTIATE_TEST_SUITE_P(
    Ways, StartTest,
    ::testing::Values(
        // DOOR32.SYS telnet handles that are no caller's line: standard input and output.
        Start{"Door32APipe", L::kDoor32, Handle::kPipe, 2, {}, nullptr, nullptr, kPlays},
        Start{"Door32AFile", L::kDoor32, Handle::kFile, 2, {}, nullptr, nullptr, kPlays},
        Start{"Door32AFolder", L::kDoor32, Handle::kFolder, 2, {}, nullptr, nullptr, kPlays},
        Start{"Door32DevZero", L::kDoor32, Handle::kDevZero, 2, {}, nullptr, nullptr, kPlays},
        Start{"Door32Handle3", L::kDoor32, Handle::kThree, 2, {}, nullptr, nullptr, kPlays},
        Start{"Door32Handle4", L::kDoor32, Handle::kFour, 2, {}, nullptr, nullptr, kPlays},
        Start{"Door32MinusOne", L::kDoor32, Handle::kMinusOne, 2, {}, nullptr, nullptr, kPlays},
        // Standard input redirected, the caller's pty on standard output and error: no serial
        // port, the pty is the line.
        Start{"DorinfoStdinNull", L::kDorinfo, Handle::kNone, 0, {}, nullptr, "/dev/null", kPlays},
        Start{"Door32Comm1StdinNull",
              L::kDoor32,
              Handle::kMinusOne,
              1,
              {},
              nullptr,
              "/dev/null",
              kPlays},
        Start{"LocalLogonStdinNull",
              L::kDorinfoCom0,
              Handle::kNone,
              0,
              {},
              nullptr,
              "/dev/null",
              kNothing},
        // A socket that is not the caller's, the door on the caller's pty: headless.
        Start{"Door32SocketDoorOnAPty",
              L::kDoor32,
              Handle::kSocket,
              2,
              {},
              nullptr,
              nullptr,
              kNothing},
        // The line on a serial device, the door on a terminal: headless without -S.
        Start{
            "DorinfoSerialLink", L::kDorinfo, Handle::kNone, 0, {}, kSerialPty, nullptr, kNothing},
        Start{"DorinfoSerialLinkStdinNull",
              L::kDorinfo,
              Handle::kNone,
              0,
              {},
              kSerialPty,
              "/dev/null",
              kNothing},
        // "COM0" in a caller's name makes a local logon: still no console on the caller's pty,
        // whether the drop file names a socket or the pty is the would-be line.
        Start{"Com0InTheNameSocketDoorOnAPty",
              L::kDoor32,
              Handle::kSocket,
              2,
              {},
              nullptr,
              nullptr,
              Expect::kLocalLogon,
              "COM0"},
        Start{"Com0InTheNameSerialLink",
              L::kDorinfo,
              Handle::kNone,
              0,
              {},
              kSerialPty,
              nullptr,
              Expect::kLocalLogon,
              "COM0"},
        // -S on the caller's own terminal gives no console.
        Start{"WatchedDoor32MinusOne",
              L::kDoor32,
              Handle::kMinusOne,
              2,
              {"-S"},
              nullptr,
              nullptr,
              kPlays},
        Start{"WatchedDorinfoStdinLink",
              L::kDorinfo,
              Handle::kNone,
              0,
              {"-S"},
              "/dev/stdin",
              nullptr,
              kPlays},
        Start{"WatchedDorinfoStdinNull",
              L::kDorinfo,
              Handle::kNone,
              0,
              {"-S", "-D", "%f"},
              nullptr,
              "/dev/null",
              kPlays},
        Start{"WatchedDorinfoLinkToTheTty",
              L::kDorinfo,
              Handle::kNone,
              0,
              {"-S"},
              "/dev/tty",
              nullptr,
              kPlays},
        // An option with a name: the usage, never a local game.
        Start{"OptionThenName",
              L::kDorinfo,
              Handle::kNone,
              0,
              {"-D", "%f", "Eve"},
              nullptr,
              nullptr,
              kUsage},
        Start{"NameThenOption",
              L::kDorinfo,
              Handle::kNone,
              0,
              {"Eve", "-D", "%f"},
              nullptr,
              nullptr,
              kUsage},
        Start{"PathWithAnUnquotedBlank",
              L::kDorinfo,
              Handle::kNone,
              0,
              {"-D", "/srv/bbs/node", "1/DORINFO1.DEF"},
              nullptr,
              nullptr,
              kUsage},
        Start{"WatchedWithAName",
              L::kDorinfo,
              Handle::kNone,
              0,
              {"-S", "Eve"},
              nullptr,
              nullptr,
              kUsage},
        // "TAVDOR %first %last" on the caller's pty: a local game as far as the door can tell;
        // F4 starts no shell unless the sysop turned it on.
        Start{"NamesOnTheCallersPty",
              L::kDorinfo,
              Handle::kNone,
              0,
              {"Eve", "Smith"},
              nullptr,
              nullptr,
              Expect::kLocalGame}),
    [](const ::testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

// The sysop watches on a terminal of their own (-S, SHELL=ON), the caller is on a socket, the
// DOOR32.SYS's handle or the door's standard input and output (the terminal then only its
// controlling terminal): the caller's sysop keys do nothing, the sysop's act.
class WatchedStartTest : public Starts, public ::testing::WithParamInterface<bool> {};

TEST_P(WatchedStartTest, WithDashSTheSysopsKeysActOnTheSysopsTerminalAlone) {
  const bool onStandardIo = GetParam();
  CopyPlayFolder();
  const std::string settings = "\r\n\r\nSHELL=ON\r\n";
  const int socket = OpenHandle(Handle::kSocket);
  e2e::ProgramOptions options;
  if (onStandardIo) {
    TempFolder::Write(DoorFolder() + "/TAVDOR.CFG",
                      e2e::TavdorConfig(e2e::DorinfoSettings(NodeFolder(), 1)) + settings);
    TempFolder::Write(NodeFolder() + "/DORINFO1.DEF", e2e::DorinfoDef(e2e::BbsCaller{}, 1));
    options.standardInputOutput = socket;
    options.standardErrorToNull = true;
  } else {
    TempFolder::Write(DoorFolder() + "/TAVDOR.CFG",
                      e2e::TavdorConfig(e2e::Door32Settings(NodeFolder())) + settings);
    TempFolder::Write(NodeFolder() + "/DOOR32.SYS", e2e::Door32Sys(e2e::BbsCaller{}, 2, socket));
  }
  options.path = DoorFolder() + "/TAVDOR";
  options.args = {"-S"};
  options.workingDirectory = DoorFolder();
  options.environment = {{"SHELL", "/bin/sh"}, {"PS1", "shell> "}};
  e2e::PtyProgram sysop(options);
  CloseInherited();
  e2e::LineScreen caller(socketCaller_);
  ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << caller.Screen().Text();
  caller.Send("Y");
  ASSERT_TRUE(caller.WaitForText(kMenuPrompt, kWaitMs)) << caller.Screen().Text();
  // The minutes left, judged against the status line before the keys, the clock's turns
  // meanwhile taken off: the test holds whenever the minute turns.
  const auto shown = [&] { return ReadStatusTime(sysop.Screen().RowText(25)); };
  ASSERT_TRUE(sysop.WaitFor([&] { return shown().Valid() && shown().left > 0; }, kWaitMs))
      << sysop.Screen().Text();
  const StatusTime before = shown();

  TrySysopKeys(caller);
  sysop.Pump(500);
  EXPECT_FALSE(fs::exists(Pwned())) << "the caller's F4 started a shell";
  EXPECT_TRUE(AddedMinutes(before, shown(), 0))
      << "the caller changed the time: " << sysop.Screen().RowText(25);
  EXPECT_TRUE(sysop.Running()) << "the caller's F10 put the caller out";
  ExpectNoSysopScreen(caller.Received(), "the caller");

  sysop.Send("\x1bOQ");  // F2: ten minutes more
  EXPECT_TRUE(sysop.WaitFor([&] { return AddedMinutes(before, shown(), 10); }, kWaitMs))
      << sysop.Screen().RowText(25);
  sysop.Send("\x1bOS");  // F4
  ASSERT_TRUE(sysop.WaitForText("shell> ", kWaitMs)) << sysop.Screen().Text();
  const std::string mark = folder / "sysops-shell";
  sysop.Send("touch " + mark + "; exit\r");
  EXPECT_TRUE(sysop.WaitFor([&] { return fs::exists(mark); }, kWaitMs));
  ExpectNoSysopScreen(caller.Received(), "the caller");

  ::shutdown(socketCaller_, SHUT_RDWR);
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Handovers, WatchedStartTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SocketOnStandardIo" : "Door32Handle";
                         });

// -S, the caller's socket on standard input and output and the terminal on standard error as
// well as the controlling one: the BBS may have left the caller at that terminal, so it is no
// console. The caller plays on the socket; the terminal gets nothing.
TEST_F(Starts, WithDashSATerminalAmongTheLinesStreamsIsNoConsole) {
  CopyPlayFolder();
  TempFolder::Write(
      DoorFolder() + "/TAVDOR.CFG",
      e2e::TavdorConfig(e2e::DorinfoSettings(NodeFolder(), 1)) + "\r\n\r\nSHELL=ON\r\n");
  TempFolder::Write(NodeFolder() + "/DORINFO1.DEF", e2e::DorinfoDef(e2e::BbsCaller{}, 1));
  e2e::ProgramOptions options;
  options.path = DoorFolder() + "/TAVDOR";
  options.args = {"-S"};
  options.workingDirectory = DoorFolder();
  options.environment = {{"SHELL", "/bin/sh"}};
  options.standardInputOutput = OpenHandle(Handle::kSocket);
  e2e::PtyProgram terminal(options);
  CloseInherited();
  e2e::LineScreen caller(socketCaller_);
  ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << caller.Screen().Text();
  caller.Send("Y");
  ASSERT_TRUE(caller.WaitForText(kMenuPrompt, kWaitMs)) << caller.Screen().Text();
  TrySysopKeys(terminal);
  EXPECT_FALSE(fs::exists(Pwned())) << "F4 started a shell";
  ExpectNoSysopScreen(terminal.Received(), "the terminal");
  EXPECT_TRUE(e2e::CookedModes(terminal.Modes())) << "the terminal was put in raw mode";
  ::shutdown(socketCaller_, SHUT_RDWR);
  ASSERT_TRUE(terminal.WaitForExit(kWaitMs));
  EXPECT_EQ(terminal.ExitCode(), 0);
}

// The caller's socket as standard input, output and error (as inetd hands a program all
// three): no start-up message reaches the caller, whatever ends the run.
TEST_F(Starts, NoStartUpMessageReachesACallerOnStandardError) {
  CopyPlayFolder();
  struct Case {
    const char* what;
    std::string config;
    std::vector<std::string> args;
  };
  const std::string missing = e2e::TavdorConfig(e2e::DorinfoSettings(NodeFolder() + "/none", 1));
  for (const Case& c :
       {Case{"no drop file", missing, {}},
        Case{"no drop file, a setting not understood", missing + "\r\n\r\nNOT-A-SETTING=1\r\n", {}},
        Case{"the usage", missing, {"-x"}}}) {
    SCOPED_TRACE(c.what);
    TempFolder::Write(DoorFolder() + "/TAVDOR.CFG", c.config);
    e2e::HeadlessDoor program(DoorFolder(), c.args, /*errorsToCaller=*/true);
    std::string log;
    const int code = program.WaitForExit(log, kWaitMs);
    const std::string received = e2e::ReceivedUntilEnd(program.Caller());
    EXPECT_EQ(received.find("TAVDOR"), std::string::npos) << received;
    EXPECT_EQ(received.find("Usage"), std::string::npos) << received;
    EXPECT_NE(code, -1) << "the run did not end";
  }
}

// The guide's way of checking a set-up: socat hands the door a TCP connection on standard
// input and output (nofork), the terminal socat runs on is the door's controlling terminal.
struct SocatStart {
  const char* name;
  const char* door;  // the door's command line inside EXEC
  bool errorsToLog;  // socat's (and so the door's) standard error to a file
  bool console;      // the terminal shows the sysop's screen
};

void PrintTo(const SocatStart& s, std::ostream* os) { *os << s.name; }

class SocatStartTest : public Starts, public ::testing::WithParamInterface<SocatStart> {};

int FreeTcpPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Connects to the port on this machine, trying while socat starts.
int ConnectTcp(int port) {
  for (int i = 0; i < 200; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

TEST_P(SocatStartTest, OnlyTheSysopsOwnTerminalWithDashSIsTheConsole) {
  const SocatStart& s = GetParam();
  CopyPlayFolder();
  TempFolder::Write(
      DoorFolder() + "/TAVDOR.CFG",
      e2e::TavdorConfig(e2e::DorinfoSettings(NodeFolder(), 1)) + "\r\n\r\nSHELL=ON\r\n");
  TempFolder::Write(NodeFolder() + "/DORINFO1.DEF", e2e::DorinfoDef(e2e::BbsCaller{}, 1));
  const int port = FreeTcpPort();
  std::string command = "exec socat TCP-LISTEN:" + std::to_string(port) +
                        ",bind=127.0.0.1,reuseaddr EXEC:'" + s.door + "',nofork";
  if (s.errorsToLog) command += " 2>>" + NodeFolder() + "/tavdor.log";
  e2e::ProgramOptions options;
  options.path = "/bin/sh";
  options.args = {"-c", command};
  options.workingDirectory = DoorFolder();
  options.environment = {{"SHELL", "/bin/sh"}};
  e2e::PtyProgram terminal(options);
  const int fd = ConnectTcp(port);
  ASSERT_GE(fd, 0) << "socat does not listen";
  socketCaller_ = fd;
  e2e::LineScreen caller(fd);
  ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << caller.Screen().Text();
  caller.Send("Y");
  ASSERT_TRUE(caller.WaitForText(kMenuPrompt, kWaitMs)) << caller.Screen().Text();

  TrySysopKeys(caller);
  EXPECT_FALSE(fs::exists(Pwned())) << "the caller's F4 started a shell";
  ExpectNoSysopScreen(caller.Received(), "the caller");
  if (s.console) {
    EXPECT_TRUE(terminal.WaitFor(
        [&] { return terminal.Screen().RowText(25).find("Time:") != std::string::npos; }, kWaitMs))
        << terminal.Screen().Text();
  } else {
    terminal.Pump(500);
    ExpectNoSysopScreen(terminal.Received(), "the terminal");
    EXPECT_TRUE(e2e::CookedModes(terminal.Modes())) << "the terminal was put in raw mode";
  }
  ::shutdown(fd, SHUT_RDWR);
  ASSERT_TRUE(terminal.WaitForExit(kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(
    Socat, SocatStartTest,
    ::testing::Values(SocatStart{"Headless", "./TAVDOR", true, false},
                      SocatStart{"WatchedWithItsLog", "./TAVDOR -S", true, true},
                      // The terminal is standard error too: it may be the caller's.
                      SocatStart{"WatchedOnStandardError", "./TAVDOR -S", false, false}),
    [](const ::testing::TestParamInfo<SocatStart>& info) { return std::string(info.param.name); });

// A drop file that never ends is read only as far as a drop file goes: the call starts.
TEST_F(Starts, ADropFileWithoutEndIsReadToItsLimit) {
  CopyPlayFolder();
  TempFolder::Write(DoorFolder() + "/TAVDOR.CFG",
                    e2e::TavdorConfig(e2e::DorinfoSettings(NodeFolder(), 1)));
  e2e::HeadlessDoor program(DoorFolder(), {"-D", "/dev/zero"});
  e2e::LineScreen caller(program.Caller());
  EXPECT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << caller.Screen().Text();
  ::shutdown(program.Caller(), SHUT_RDWR);
  std::string log;
  EXPECT_EQ(program.WaitForExit(log, kWaitMs), 0) << log;
}

}  // namespace

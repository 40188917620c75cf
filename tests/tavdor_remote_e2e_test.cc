// The built TAVDOR serving a caller, as a BBS runs it: its line a TCP socket handed over in a
// DOOR32.SYS (telnet), a socket pair, a serial device (a pseudo-terminal named by a COMn link)
// or the program's own terminal (a standard-input door). The caller's side is read through a
// real terminal emulator as an ANSI-BBS terminal shows it; the sysop watches on the local
// terminal. Hang-ups and signals end the run cleanly.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"
#include "tests/remote_call_fixture.h"

namespace {

using namespace remote_call;

class TavdorRemoteE2eTest : public RemoteCallTest {};

TEST_F(TavdorRemoteE2eTest, TelnetCallerPlaysThroughTheMenuWhileTheSysopWatches) {
  Connection line = Connection::Tcp();
  ASSERT_GE(line.door, 0);
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  ASSERT_TRUE(sysop.Started());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  // The caller's telnet client negotiates on its own; none of it may count as a key.
  caller.Send("\xff\xfb\x18\xff\xfb\x1f\xff\xfd\x01\xff\xfa\x18\x00VT100\xff\xf0"s);

  ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << caller.Screen().Text();
  ASSERT_TRUE(sysop.WaitForText(kAnsiQuestion, kWaitMs)) << sysop.Screen().Text();
  caller.Send("\xff\xf1y");  // a NOP, then the answer
  ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  ASSERT_TRUE(AtMenu(sysop)) << sysop.Screen().Text();

  // The title in the PC's box-drawing characters on the caller's terminal, as on the sysop's.
  e2e::TerminalScreen& screen = caller.Screen();
  EXPECT_EQ(screen.RowText(1, 15, 19), "\xd2\xc4\xbf  ");
  EXPECT_EQ(screen.ColoursAt(15, 1).foreground, 10);
  EXPECT_EQ(screen.RowText(11, 1, 17), " [B]  BackGammon ");
  EXPECT_EQ(screen.ColoursAt(3, 11).foreground, 14);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(sysop.Screen().RowText(row), screen.RowText(row)) << "row " << row;
  }
  const std::string status = sysop.Screen().RowText(25);
  EXPECT_NE(status.find(" Jane Caller "), std::string::npos) << status;
  EXPECT_NE(status.find("Baud 38400"), std::string::npos) << status;
  EXPECT_NE(status.find("Normal"), std::string::npos) << status;
  EXPECT_EQ(screen.RowText(25).find("Normal"), std::string::npos)
      << "the status line is the sysop's";

  // The instructions, two pages, each ended with Enter as a telnet client sends it.
  caller.Send("i");
  ASSERT_TRUE(caller.WaitForText("Press <ENTER>..", kWaitMs)) << screen.Text();
  caller.Send("\r\n");
  ASSERT_TRUE(caller.WaitForText("   Rolling Doubles:", kWaitMs)) << screen.Text();
  caller.Send("\r\0"s);
  ASSERT_TRUE(AtMenu(caller)) << screen.Text();

  caller.Send("q");
  ASSERT_TRUE(caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs)) << screen.Text();
  ASSERT_TRUE(sysop.WaitForText(" Returning to Harbour Lights BBS", kWaitMs));
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
  EXPECT_TRUE(e2e::CookedModes(sysop.Modes()));
  EXPECT_FALSE(Shows(sysop.Screen(), " No Carrier Detected "));
}

// Plays backgammon as a caller would, answering each prompt on the caller's screen: R at the
// turn menu, Enter to pick a pip and its target, Enter at the roll for start and the messages;
// when Enter changes nothing (a target that this die cannot reach), the space bar lets the pip
// go and the right arrow picks the next one. Stops at the turn menu once the caller has rolled
// `turns` times, and returns how often the caller rolled.
int PlayTurns(e2e::LineScreen& caller, int turns, int& moveKeys) {
  e2e::TerminalScreen& screen = caller.Screen();
  int rolled = 0;
  std::string before;
  int stuck = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(80);
  while (std::chrono::steady_clock::now() < deadline && !caller.Closed()) {
    Settle(caller);
    const std::string prompt = screen.RowText(23);
    const std::string now = screen.Text();
    stuck = now == before ? stuck + 1 : 0;
    before = now;
    if (prompt.rfind(" Selection? =>", 0) == 0) {
      if (rolled == turns) return rolled;
      caller.Send("R");
      ++rolled;
    } else if (prompt.rfind(" Move Pip", 0) == 0) {
      ++moveKeys;
      caller.Send(stuck % 2 == 1 ? " \x1b[C" : "\r");
    } else {
      caller.Send("\r");
    }
  }
  return rolled;
}

TEST_F(TavdorRemoteE2eTest, ACallerPlaysAGameResignsAndQuits) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  caller.Send("B");
  ASSERT_TRUE(caller.WaitForText("Press <ENTER> when Done....", kWaitMs)) << caller.Screen().Text();
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitForText("ROLL For Start <ENTER>", kWaitMs)) << caller.Screen().Text();

  int moveKeys = 0;
  ASSERT_EQ(PlayTurns(caller, 3, moveKeys), 3) << caller.Screen().Text();
  EXPECT_GE(moveKeys, 4) << "the caller picked pips and targets";
  // The sysop watches the same board.
  auto sameBoard = [&] {
    for (int row = 1; row <= 24; ++row) {
      if (sysop.Screen().RowText(row) != caller.Screen().RowText(row)) return false;
    }
    return true;
  };
  if (!sysop.WaitFor(sameBoard, 3000)) {
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(sysop.Screen().RowText(row), caller.Screen().RowText(row)) << "row " << row;
    }
  }

  caller.Send("Q");  // resigns
  ASSERT_TRUE(caller.WaitForText("Y O U   L O S E", kWaitMs)) << caller.Screen().Text();
  ASSERT_TRUE(caller.WaitForText("P l a y   A g a i n ?", kWaitMs)) << caller.Screen().Text();
  caller.Send("N");
  ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  caller.Send("Q");
  ASSERT_TRUE(caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs))
      << caller.Screen().Text();
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
  EXPECT_TRUE(e2e::CookedModes(sysop.Modes()));
}

TEST_F(TavdorRemoteE2eTest, AHangUpInTheMiddleOfAGameRecordsNothing) {
  const std::string rankings = "  50.0    1    1 Someone Else\r\n";
  TempFolder::Write(folder / "TAVDOR.RNX", rankings);
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  caller.Send("B");
  ASSERT_TRUE(caller.WaitForText("Press <ENTER> when Done....", kWaitMs));
  caller.Send("\r");
  int moveKeys = 0;
  ASSERT_EQ(PlayTurns(caller, 2, moveKeys), 2) << caller.Screen().Text();
  caller.Send("R");  // a third roll, and the caller is gone in the middle of it
  caller.Pump(100);
  line.HangUp();
  ExpectCleanHangup(sysop);
  EXPECT_TRUE(Shows(sysop.Screen(), " No Carrier Detected ")) << sysop.Screen().Text();
  EXPECT_EQ(TempFolder::Read(folder / "TAVDOR.RNX"), rankings)
      << "an unfinished game is not recorded";
}

TEST_F(TavdorRemoteE2eTest, AHangUpInTheMenuEndsTheRunAtOnce) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  ASSERT_TRUE(AtMenu(sysop));

  line.HangUp();
  ExpectCleanHangup(sysop);
  EXPECT_TRUE(Shows(sysop.Screen(), " No Carrier Detected ")) << sysop.Screen().Text();
  EXPECT_FALSE(sysop.Screen().Contains(" Returning to "));
  EXPECT_FALSE(TempFolder::Exists(folder / "TAVDOR.RNX")) << "nothing recorded";
}

// B starts a game with the colour choice; the caller hangs up there, before any move.
TEST_F(TavdorRemoteE2eTest, AHangUpWhileAGameStartsRecordsNothing) {
  const std::string rankings = "  50.0    1    1 Someone Else\r\n";
  TempFolder::Write(folder / "TAVDOR.RNX", rankings);
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  caller.Send("B");
  ASSERT_TRUE(caller.WaitForText("Press <ENTER> when Done....", kWaitMs)) << caller.Screen().Text();
  caller.Send("\x1b[C");  // one step to the right, then gone
  caller.Pump(200);
  line.HangUp();
  ExpectCleanHangup(sysop);
  EXPECT_TRUE(Shows(sysop.Screen(), " No Carrier Detected ")) << sysop.Screen().Text();
  EXPECT_EQ(TempFolder::Read(folder / "TAVDOR.RNX"), rankings);
}

TEST_F(TavdorRemoteE2eTest, AHangUpAtTheAnsiQuestionEndsTheRun) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs));
  line.HangUp();
  ExpectCleanHangup(sysop, kHangupMs);
  EXPECT_TRUE(Shows(sysop.Screen(), " No Carrier Detected "));
}

// The BBS ends the call with SIGHUP or SIGTERM while the line is still open.
TEST_F(TavdorRemoteE2eTest, HangupSignalsEndTheRunLikeALostCarrier) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    Connection line = Connection::SocketPair();
    Door32(line.door);
    e2e::PtyProgram sysop(Remote());
    line.ProgramStarted();
    e2e::LineScreen caller(line.caller);
    ReachMenu(caller);
    sysop.Signal(sig);
    ExpectCleanHangup(sysop);
    EXPECT_TRUE(Shows(sysop.Screen(), " No Carrier Detected ")) << sysop.Screen().Text();
  }
}

// The log's last line says what ended the call: the line dropping or the BBS's SIGHUP is a
// hang-up, any other signal names itself, both one that unwinds the run as a hang-up does
// (SIGTERM) and one that ends the program at once (the rest, from outside).
TEST_F(TavdorRemoteE2eTest, TheLogNamesTheSignalThatEndedTheCall) {
  struct Case {
    const char* what;
    int sig;  // 0: the caller hangs up
    std::string reason;
    int termSignal;  // the signal the program ended by, 0 for an exit
    int then = 0;    // a second signal right after the first
  };
  const Case cases[] = {
      {"the line drops", 0, "hang-up", 0},
      {"SIGHUP", SIGHUP, "hang-up", 0},
      {"SIGHUP, then SIGTERM at once, as BBS packages send them", SIGHUP, "hang-up", 0, SIGTERM},
      {"SIGTERM", SIGTERM, "signal SIGTERM", 0},
      {"SIGINT", SIGINT, "signal SIGINT", SIGINT},
      {"SIGQUIT", SIGQUIT, "signal SIGQUIT", SIGQUIT},
      {"SIGUSR1", SIGUSR1, "signal SIGUSR1", SIGUSR1},
      {"SIGALRM", SIGALRM, "signal SIGALRM", SIGALRM},
      {"SIGXCPU", SIGXCPU, "signal SIGXCPU", SIGXCPU},
      {"SIGRTMIN+2", SIGRTMIN + 2, "signal SIGRTMIN+2", SIGRTMIN + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "TAVDOR.LOG");
    Connection line = Connection::SocketPair();
    Door32(line.door);
    e2e::PtyProgram sysop(Remote());
    line.ProgramStarted();
    e2e::LineScreen caller(line.caller);
    ReachMenu(caller);
    if (c.sig == 0) {
      line.HangUp();
    } else {
      sysop.Signal(c.sig);
      if (c.then != 0) sysop.Signal(c.then);
    }
    ASSERT_TRUE(sysop.WaitForExit(kHangupMs)) << sysop.Screen().Text();
    EXPECT_EQ(sysop.TermSignal(), c.termSignal);
    EXPECT_TRUE(e2e::CookedModes(sysop.Modes()));
    const std::string log = TempFolder::Read(folder / "TAVDOR.LOG");
    const size_t start = log.find(" node 1 Jane Caller: call start, DOOR32 handle ");
    EXPECT_NE(start, std::string::npos) << log;
    // One end, the last line, in the form of every line: the time, the node, the caller.
    EXPECT_TRUE(std::regex_search(
        log,
        std::regex("\n[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}"
                   " node 1 Jane Caller: call end: " +
                   std::regex_replace(c.reason, std::regex("[+]"), "\\+") +
                   ", after 0m[0-5][0-9]s\n$")))
        << log;
    EXPECT_EQ(log.find("call end"), log.rfind("call end")) << log;
  }
}

// Each file the call cannot write (made so by a folder or a file standing in its way: root
// writes through any permission bits) is one line of the log, with its full name and why,
// however often the call meets it; the call goes on to its end.
TEST_F(TavdorRemoteE2eTest, EachFileThatCannotBeWrittenIsLoggedOnceAndTheCallGoesOn) {
  const auto twoGames = [](e2e::LineScreen& caller) {
    for (int game = 0; game < 2; ++game) {
      caller.Send("B");
      ASSERT_TRUE(caller.WaitForText("Press <ENTER> when Done....", kWaitMs))
          << caller.Screen().Text();
      caller.Send("\r");
      ASSERT_TRUE(caller.WaitForText("ROLL For Start <ENTER>", kWaitMs)) << caller.Screen().Text();
      int moveKeys = 0;
      ASSERT_EQ(PlayTurns(caller, 1, moveKeys), 1) << caller.Screen().Text();
      caller.Send("Q");  // resigns
      ASSERT_TRUE(caller.WaitForText("P l a y   A g a i n ?", kWaitMs)) << caller.Screen().Text();
      caller.Send("N");
      ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
    }
  };
  const auto championsTwice = [](e2e::LineScreen& caller) {
    for (int time = 0; time < 2; ++time) {
      caller.Send("R");
      ASSERT_TRUE(caller.WaitForText(" Press <ENTER>... ", kWaitMs)) << caller.Screen().Text();
      caller.Send("\r");
      ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
    }
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> spoil;
    std::function<void(e2e::LineScreen&)> atTheMenu;
    std::string line;  // after "node 1 Jane Caller: ", with {} for the door's folder
  };
  const Case cases[] = {
      {"the monitor's folder is a file",
       [](const std::string& f) { TempFolder::Write(f + "/.tavdor-nodes", ""); },
       [](e2e::LineScreen&) {},
       "cannot make the sysop's monitor's folder {}/.tavdor-nodes: "s + std::strerror(ENOTDIR)},
      {"the shared rankings file lies beyond a file",
       [](const std::string& f) {
         TempFolder::Write(f + "/plain", "");
         fs::create_symlink(f + "/plain/TAVDOR.RNX", f + "/TAVDOR.RNX");
       },
       championsTwice, "cannot write {}/plain/TAVDOR.RNX: "s + std::strerror(ENOTDIR)},
      {"the folder for games between nodes lies beyond a file",
       [](const std::string& f) {
         TempFolder::Write(f + "/plain", "");
         fs::create_symlink(f + "/plain/TAVDOR.RNX", f + "/TAVDOR.RNX");
         const std::string config = f + "/TAVDOR.CFG";
         TempFolder::Write(config, TempFolder::Read(config) + "\r\n\r\nNODEPLAY=ON\r\n");
       },
       [](e2e::LineScreen& caller) {
         for (int time = 0; time < 2; ++time) {
           caller.Send("N");
           ASSERT_TRUE(caller.WaitForText("Wait for an Opponent at BackGammon", kWaitMs))
               << caller.Screen().Text();
           caller.Send("B");
           ASSERT_TRUE(caller.WaitForText("no other node can reach this one", kWaitMs))
               << caller.Screen().Text();
           ASSERT_TRUE(caller.WaitFor(  // the menu drawn again, after the message's pause
               [&] {
                 return !caller.Screen().Contains("no other node") &&
                        caller.Screen().Contains(kMenuPrompt);
               },
               kWaitMs))
               << caller.Screen().Text();
         }
       },
       "cannot make the folder for games between nodes {}/plain/.tavdor-nodes: "s +
           std::strerror(ENOTDIR)},
      {"the temporary file is a folder",
       [](const std::string& f) { fs::create_directory(f + "/Tmp.Fil"); }, twoGames,
       "the rankings file could not be written now: cannot write {}/Tmp.Fil: "s +
           std::strerror(EISDIR)},
      {"the lock file is a folder",
       [](const std::string& f) { fs::create_directory(f + "/TAVDOR.LCK"); }, twoGames,
       "the rankings file could not be written now: cannot lock {}/TAVDOR.LCK: "s +
           std::strerror(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string door = fs::canonical(folder.Path()).string();
    for (const char* name :
         {".tavdor-nodes", "plain", "TAVDOR.RNX", "Tmp.Fil", "TAVDOR.LCK", "TAVDOR.LOG"}) {
      fs::remove_all(door + "/" + name);
    }
    Connection line = Connection::SocketPair();
    Door32(line.door);
    c.spoil(door);
    e2e::ProgramOptions options = Remote();
    options.environment = {{"XDG_RUNTIME_DIR", ""}};  // the door folder's own monitor folder
    e2e::PtyProgram sysop(options);
    line.ProgramStarted();
    e2e::LineScreen caller(line.caller);
    ReachMenu(caller);
    c.atTheMenu(caller);
    caller.Send("Q");
    ASSERT_TRUE(caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs))
        << caller.Screen().Text();
    ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
    EXPECT_EQ(sysop.ExitCode(), 0);

    std::string expected = c.line;
    expected.replace(expected.find("{}"), 2, door);
    const std::string log = TempFolder::Read(door + "/TAVDOR.LOG");
    const std::string entry = " node 1 Jane Caller: " + expected + "\n";
    const size_t at = log.find(entry);
    EXPECT_NE(at, std::string::npos) << entry << log;
    EXPECT_EQ(at, log.rfind(entry)) << "once: " << log;
    if (c.atTheMenu.target<decltype(twoGames)>() != nullptr) {
      const std::string game = ": game of backgammon against the computer: lost, 0 points\n";
      EXPECT_NE(log.find(game), log.rfind(game)) << "both games met the file: " << log;
    }
    EXPECT_NE(log.find(" node 1 Jane Caller: call end: quit, after "), std::string::npos) << log;
  }
}

TEST_F(TavdorRemoteE2eTest, AFloodOfAnyBytesNeitherCrashesNorStallsTheDoor) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);

  // Random bytes (whatever keys they make, but Q, which would end the call), endless escape
  // sequences and a subnegotiation that never ends, sent faster than any modem.
  std::mt19937 random(1994);
  std::string flood;
  while (flood.size() < 300000) {
    const char c = static_cast<char>(random());
    if (c != 'Q' && c != 'q') flood.push_back(c);
  }
  for (int i = 0; i < 20000; ++i) flood += "\x1b[";
  flood += "\xff\xfa";
  flood += std::string(100000, 'x');
  size_t sent = 0;
  for (int round = 0; round < 2000 && sent < flood.size() && sysop.Running(); ++round) {
    const ssize_t n = ::send(line.caller, flood.data() + sent, flood.size() - sent, MSG_DONTWAIT);
    if (n > 0) sent += static_cast<size_t>(n);
    caller.Pump(5);  // the caller's terminal keeps reading what the door sends
    sysop.Read(0);
  }
  EXPECT_TRUE(sysop.Running()) << "the flood ended the run";
  line.HangUp();
  ExpectCleanHangup(sysop, kHangupMs);
  EXPECT_EQ(sysop.TermSignal(), 0);
}

// A standard-input door on a pseudo-terminal: the program's terminal is the caller's line, so
// the sysop's side stays headless and nothing of it reaches the caller.
TEST_F(TavdorRemoteE2eTest, StandardInputDoorOnItsOwnTerminal) {
  Dorinfo(1);
  fs::create_symlink("/dev/stdin", folder / "COM1");
  e2e::PtyProgram door(Remote());
  ASSERT_TRUE(door.Started());
  e2e::TerminalScreen caller(80, 25, e2e::Charset::kCp437Bbs);
  ASSERT_TRUE(door.WaitFor([&] { return door.Received().find(kAnsiQuestion) != std::string::npos; },
                           kWaitMs))
      << door.Received();
  door.Send("Y");
  ASSERT_TRUE(door.WaitFor([&] { return door.Received().find(kMenuPrompt) != std::string::npos; },
                           kWaitMs));
  caller.Feed(door.Received());
  EXPECT_EQ(caller.RowText(11, 1, 17), " [B]  BackGammon ");
  EXPECT_EQ(door.Received().find("Normal"), std::string::npos) << "the sysop's status line leaked";
  EXPECT_EQ(door.Received().find("\xe2\x94"), std::string::npos)
      << "the sysop's UTF-8 mirror leaked";
  EXPECT_FALSE(e2e::CookedModes(door.Modes())) << "the line is raw while in use";

  door.Signal(SIGHUP);
  ExpectCleanHangup(door);
}

// A serial line: COM2 names a tty device (here a pseudo-terminal whose master is the caller's
// modem), configured with a DORINFO1.DEF.
TEST_F(TavdorRemoteE2eTest, SerialDeviceNamedByAComLink) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  SetCloseOnExec(master);
  SetCloseOnExec(slave);
  Dorinfo(2);
  fs::create_symlink(name, folder / "COM2");
  e2e::PtyProgram sysop(Remote());
  e2e::LineScreen caller(master);
  ReachMenu(caller);
  ASSERT_TRUE(sysop.WaitFor(
      [&] { return sysop.Screen().RowText(25).find("Normal") != std::string::npos; }, kWaitMs));
  const std::string status = sysop.Screen().RowText(25);
  EXPECT_NE(status.find(" John Smith "), std::string::npos) << status;
  EXPECT_NE(status.find("Baud 9600"), std::string::npos) << status;
  caller.Send("Q");
  ASSERT_TRUE(caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs))
      << caller.Screen().Text();
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
  ::close(master);
  ::close(slave);
}

TEST_F(TavdorRemoteE2eTest, APortThatCannotBeOpenedTakesTheNoCarrierPath) {
  Dorinfo(3);
  fs::create_symlink("/dev/null", folder / "COM3");  // no terminal: no UART answers
  e2e::PtyProgram sysop(Remote());
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs)) << sysop.Screen().Text();
  EXPECT_EQ(sysop.ExitCode(), 0);
  EXPECT_TRUE(Shows(sysop.Screen(), " Unable to Open Port")) << sysop.Screen().Text();
  EXPECT_TRUE(Shows(sysop.Screen(), " No Carrier Detected "));
}

}  // namespace

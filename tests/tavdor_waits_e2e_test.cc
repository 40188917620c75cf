// The built programs as they wait: what a caller types ahead is dropped where the program
// purges, a paste into the chat arrives whole, a caller who never reads still hangs up at once,
// and a sysop's terminal that goes away ends a local program but never a caller's call. Every
// wait ends the moment its reason comes (a caller's time used up, a key sequence whose bytes
// are all there), and an idle door does not wake.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"
#include "tests/remote_call_fixture.h"
#include "tests/status_line_time.h"

namespace {

using namespace remote_call;

// libfaketime (Debian's libfaketime): the door's clock starts at a chosen second of a minute,
// so that a wait that slept until the next clock minute takes tens of seconds more, which a
// bound of seconds tells apart from an answer at once on any machine.
constexpr const char* kFaketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// What the kernel counts for a process: voluntary context switches (each time it blocked and
// was woken) and its user plus system time in clock ticks.
struct ProcessCounts {
  long wakeups = 0;
  long cpuTicks = 0;
};

ProcessCounts CountsOf(pid_t pid) {
  ProcessCounts counts;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
      counts.wakeups = std::atol(line.c_str() + 24);
  }
  std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(statFile)),
                         std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) counts.cpuTicks += std::atol(field.c_str());
  }
  return counts;
}

class TavdorWaitsE2eTest : public RemoteCallTest {
 protected:
  // A DOOR32.SYS for a socket caller with this many minutes left.
  void Door32WithMinutes(int fd, int minutes) {
    Door32(fd);
    TempFolder::Write(folder / "door32.sys",
                      "2\r\n" + std::to_string(fd) +
                          "\r\n38400\r\nMystic 1.12\r\n7\r\nJANE CALLER\r\nJane\r\n100\r\n" +
                          std::to_string(minutes) + "\r\n1\r\n1\r\n");
  }
  // The door, its clock starting at this second of a minute.
  e2e::ProgramOptions RemoteAtSecond(int second) {
    e2e::ProgramOptions options = Remote();
    char start[32];
    std::snprintf(start, sizeof start, "@2027-01-04 10:20:%02d", second);
    options.environment = {{"LD_PRELOAD", kFaketime},
                           {"FAKETIME", start},
                           {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                           {"DONT_FAKE_MONOTONIC", "1"}};
    // A sanitizer build's door would refuse a preloaded library ahead of its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.environment.push_back(
        {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"});
    return options;
  }
  void SetUp() override {
    RemoteCallTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kFaketime)) << "tools/install-deps.sh installs libfaketime";
  }
  // From the menu into a game of backgammon, up to the caller's first "Move Pip FROM" (with
  // its key help: the computer's moves show the same prompt while they are played).
  static bool ReachMovePrompt(e2e::LineScreen& caller) {
    caller.Send("B");
    if (!caller.WaitForText("Press <ENTER> when Done....", kWaitMs)) return false;
    caller.Send("\r");
    const Clock::time_point start = Clock::now();
    while (MsSince(start) < 3 * kWaitMs && !caller.Closed()) {
      Settle(caller);
      const std::string prompt = caller.Screen().RowText(23);
      if (prompt.rfind(" Move Pip FROM", 0) == 0 && caller.Screen().Contains("<Enter>=Select")) {
        return true;
      }
      caller.Send(prompt.rfind(" Selection? =>", 0) == 0 ? "R" : "\r");
    }
    return false;
  }

  e2e::ProgramOptions LocalSighupIgnored(const std::string& program,
                                         std::vector<std::string> args) {
    e2e::ProgramOptions options;
    options.path = folder / program;
    options.args = std::move(args);
    options.workingDirectory = folder.Path();
    options.ignoredSignals = {SIGHUP};  // as under nohup
    return options;
  }
};

// A known caller gets no ANSI question: the door pauses a second, then shows the menu, whose
// purge drops what the caller typed during the pause (on a PC the interrupt routine had put it
// in the ring by then). Typed during the pause, Q must not end the call.
TEST_F(TavdorWaitsE2eTest, AKeyTypedDuringAPauseIsDroppedByTheNextPurge) {
  TempFolder::Write(folder / "TAVDOR.RNX", "100.00" + std::string(14, ' ') + "2" +
                                               std::string(14, ' ') + "0" + std::string(15, ' ') +
                                               "Jane Caller\r\n");
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  // The sysop's status line is drawn as the door's first pause begins.
  ASSERT_TRUE(sysop.WaitForText("Jane Caller", kWaitMs)) << sysop.Screen().Text();
  caller.Send("Q");
  ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  caller.Pump(1000);
  EXPECT_FALSE(caller.Screen().Contains(" Returning to ")) << "the Q typed in the pause acted";
  caller.Send("Q");
  ASSERT_TRUE(caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs));
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

// The sysop opens the chat with F1 and the caller pastes 4 KB, far more than the receive ring
// holds: every line arrives, in order, and both screens end alike.
TEST_F(TavdorWaitsE2eTest, APasteIntoTheChatArrivesWholeOnBothScreens) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  ASSERT_TRUE(AtMenu(sysop));
  sysop.Send("\x1bOP");  // F1
  ASSERT_TRUE(caller.WaitForText("Your Input", kWaitMs)) << caller.Screen().Text();
  Settle(caller);

  std::string paste, words;
  for (int n = 0; paste.size() < 4096; ++n) {
    const std::string word = "w" + std::to_string(1000 + n);
    paste += word + "\r";
    words += word;
  }
  const size_t mark = caller.Received().size();
  caller.Send(paste);
  const std::string last = "w" + std::to_string(1000 + static_cast<int>(words.size() / 5) - 1);
  ASSERT_TRUE(caller.WaitForText(last, kWaitMs)) << caller.Screen().Text();
  Settle(caller);

  // The caller's echo, escape sequences left out: each word once, in order (a scroll of the
  // half keeps its last line, which may repeat the word before).
  std::string echo;
  const std::string& raw = caller.Received();
  for (size_t i = mark; i < raw.size(); ++i) {
    if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
      for (i += 2; i < raw.size() && !std::isalpha(static_cast<unsigned char>(raw[i]));) ++i;
      continue;
    }
    echo.push_back(raw[i]);
  }
  std::string seen;
  for (size_t at = echo.find('w'); at != std::string::npos; at = echo.find('w', at + 1)) {
    const std::string word = echo.substr(at, 5);
    if (word.size() < 5 || word.find_first_not_of("0123456789", 1) != std::string::npos) continue;
    if (seen.size() < 5 || seen.compare(seen.size() - 5, 5, word) != 0) seen += word;
  }
  EXPECT_EQ(seen, words);
  auto sameScreen = [&] {
    for (int row = 14; row <= 24; ++row) {  // the caller's half
      if (sysop.Screen().RowText(row) != caller.Screen().RowText(row)) return false;
    }
    return true;
  };
  if (!sysop.WaitFor(sameScreen, 5000)) {
    for (int row = 14; row <= 24; ++row) {
      EXPECT_EQ(sysop.Screen().RowText(row), caller.Screen().RowText(row)) << "row " << row;
    }
  }
  EXPECT_TRUE(sysop.Screen().Contains(last));

  sysop.Send("\x1b");  // the sysop ends the chat
  ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  caller.Send("Q");
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

// The caller keeps asking for pages and never reads them; the door's output backs up. When the
// caller hangs up the door ends at once all the same.
TEST_F(TavdorWaitsE2eTest, ACallerWhoNeverReadsStillHangsUpAtOnce) {
  Connection line = Connection::SocketPair();
  int small = 4096;
  ::setsockopt(line.door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  // From here on the caller reads nothing.
  for (int i = 0; i < 15; ++i) {
    for (const char* key : {"i", "\r", "\r"}) {
      caller.Send(key);
      ::usleep(100 * 1000);
    }
  }
  sysop.Pump(200);
  ASSERT_FALSE(sysop.WaitForExit(0)) << "the door must wait for its caller";
  line.HangUp();
  ExpectCleanHangup(sysop);
}

// The sysop's terminal goes away (its window closed) while a caller plays: the kernel's SIGHUP
// is the terminal's, not the caller's, and the call goes on headless.
TEST_F(TavdorWaitsE2eTest, ARemoteDoorOutlivesItsSysopsTerminal) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  ASSERT_TRUE(AtMenu(sysop));
  sysop.HangUp();
  caller.Pump(1000);
  ASSERT_FALSE(sysop.WaitForExit(0)) << "the door ended with its sysop's terminal";
  caller.Send("i");
  ASSERT_TRUE(caller.WaitForText("Press <ENTER>..", kWaitMs)) << caller.Screen().Text();
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitForText("   Rolling Doubles:", kWaitMs)) << caller.Screen().Text();
  caller.Send("\r");
  ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  caller.Send("Q");
  ASSERT_TRUE(caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs));
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

// A local program ignoring SIGHUP (started under nohup) whose terminal goes away ends as after
// a hang-up instead of running on without one.
TEST_F(TavdorWaitsE2eTest, ALocalProgramEndsWhenItsTerminalGoesAway) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* ready;
  } cases[] = {{"TAVDOR", {"jane", "caller"}, kMenuPrompt}, {"setup", {}, "Configuration"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    e2e::PtyProgram program(LocalSighupIgnored(c.program, c.args));
    ASSERT_TRUE(program.WaitForText(c.ready, kWaitMs)) << program.Screen().Text();
    program.HangUp();
    ASSERT_TRUE(program.WaitForExit(kHangupMs)) << "still running without a terminal";
    EXPECT_EQ(program.ExitCode(), 0);
  }
}

// A drop file that gives no time left: the caller is told at once, 2 s after the question,
// and the door ends 3 s later; a wait that slept until the clock's next minute (55 s away
// here) would hold the caller that much longer.
TEST_F(TavdorWaitsE2eTest, NoTimeLeftFromTheDropFileIsToldAtOnce) {
  Connection line = Connection::SocketPair();
  Door32WithMinutes(line.door, 0);
  const Clock::time_point start = Clock::now();
  e2e::PtyProgram sysop(RemoteAtSecond(5));
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ASSERT_TRUE(caller.WaitForText(" Out of Time... or Door File Configuration Error..", kWaitMs))
      << caller.Screen().Text();
  const long toldMs = MsSince(start);
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs)) << sysop.Screen().Text();
  const long endedMs = MsSince(start);
  std::printf("out of time told after %ld ms, the door ended after %ld ms\n", toldMs, endedMs);
  EXPECT_LT(toldMs, 15000);
  EXPECT_LT(endedMs, 20000);
  EXPECT_EQ(sysop.ExitCode(), 0);
}

// One minute left and the caller sits at the menu: at the clock's next minute (20 s after the
// start here) the time is up; the door beeps, clears the caller's screen and ends then, not a
// minute later.
TEST_F(TavdorWaitsE2eTest, TheTimeLimitReachedAtTheMenuEndsTheCallAtThatMinute) {
  Connection line = Connection::SocketPair();
  Door32WithMinutes(line.door, 1);
  const Clock::time_point start = Clock::now();
  e2e::PtyProgram sysop(RemoteAtSecond(40));
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  ASSERT_LT(MsSince(start), 18000) << "the menu came too late to see the minute turn there";
  ASSERT_TRUE(sysop.WaitForExit(60000)) << sysop.Screen().Text();
  const long endedMs = MsSince(start);
  caller.Pump(200);
  std::printf("the call ended after %ld ms (the minute turned at 20000 ms)\n", endedMs);
  EXPECT_GE(endedMs, 19000) << "before the minute turned";
  EXPECT_LT(endedMs, 40000) << "the limit acted at a later minute";
  EXPECT_EQ(sysop.ExitCode(), 0);
  EXPECT_FALSE(caller.Screen().Contains(kMenuPrompt)) << "the caller's screen is cleared";
}

// ESC NUL at the move prompt (a terminal's key sequence with a NUL), Enter a moment later:
// the Enter reaches the receive ring while the sequence's read pauses, and picks the pip as
// soon as that read looks past the NUL.
TEST_F(TavdorWaitsE2eTest, EscNulEnterAtTheMovePromptPicksThePipAtOnce) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(RemoteAtSecond(0));
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  ASSERT_TRUE(ReachMovePrompt(caller)) << caller.Screen().Text();
  const Clock::time_point sent = Clock::now();
  caller.Send("\x1b\0"s);
  ::usleep(5 * 1000);
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor(
      [&] { return caller.Screen().RowText(23).rfind(" Move Pip  TO", 0) == 0; }, 60000))
      << caller.Screen().Text();
  const long pickedMs = MsSince(sent);
  std::printf("the pip picked after %ld ms\n", pickedMs);
  EXPECT_LT(pickedMs, 5000);
  line.HangUp();
  ExpectCleanHangup(sysop);
}

// A door where nothing happens for 3 s wakes at most twice and uses next to no CPU: at the menu, at
// the move prompt, and with its output backed up to a caller who does not read. A door that asked
// poll() for what it does not need would wake (or spin) all the time.
TEST_F(TavdorWaitsE2eTest, AnIdleDoorDoesNotWake) {
  enum class Where { kMenu, kMovePrompt, kOutputPending };
  const struct {
    const char* what;
    Where where;
  } cases[] = {{"at the menu", Where::kMenu},
               {"at the move prompt", Where::kMovePrompt},
               {"with output pending to a caller who does not read", Where::kOutputPending}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Connection line = Connection::SocketPair();
    int small = 4096;
    if (c.where == Where::kOutputPending) {
      ::setsockopt(line.door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    }
    Door32(line.door);
    e2e::PtyProgram sysop(Remote());
    line.ProgramStarted();
    e2e::LineScreen caller(line.caller);
    ReachMenu(caller);
    if (c.where == Where::kMovePrompt)
      ASSERT_TRUE(ReachMovePrompt(caller)) << caller.Screen().Text();
    Settle(caller);
    if (c.where == Where::kOutputPending) {
      // From here on the caller reads nothing and asks for page after page.
      for (int i = 0; i < 10; ++i) {
        for (const char* key : {"i", "\r", "\r"}) {
          caller.Send(key);
          ::usleep(50 * 1000);
        }
      }
      int unread = 0;
      ::ioctl(line.caller, FIONREAD, &unread);
      ASSERT_GT(unread, 2048) << "the door's output did not back up";
    }
    sysop.Pump(1000);  // whatever the sysop's screen still had to show
    // A clock minute that turns is something happening (the game's prompts show the minutes
    // left anew): a window in which one turned is measured again.
    ProcessCounts before, after;
    for (int window = 0; window < 2; ++window) {
      const int minute = WallClockMinute();
      before = CountsOf(sysop.Pid());
      ::usleep(3000 * 1000);
      after = CountsOf(sysop.Pid());
      if (WallClockMinute() == minute) break;
    }
    const long wakeups = after.wakeups - before.wakeups;
    const long ticks = after.cpuTicks - before.cpuTicks;
    std::printf("%s: %ld wake-ups and %ld CPU ticks in 3 s\n", c.what, wakeups, ticks);
    EXPECT_LE(wakeups, 2);
    EXPECT_LE(ticks, 3 * ::sysconf(_SC_CLK_TCK) / 10) << "more than a tenth of a core";
    line.HangUp();
    ExpectCleanHangup(sysop, kWaitMs);
  }
}

}  // namespace

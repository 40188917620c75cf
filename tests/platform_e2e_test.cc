// The real Linux platform in a pseudo-terminal, through the probe program: the sysop's screen
// as a terminal shows it, the keys as the program reads them, the mouse, the shell, and the
// terminal's modes on every way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/e2e_harness.h"

namespace e2e {
namespace {

ProgramOptions Probe(std::vector<std::string> args = {}) {
  ProgramOptions o;
  o.path = PLATFORM_PROBE;
  o.args = std::move(args);
  o.environment = {{"SHELL", "/bin/sh"}};
  return o;
}

// A probe started and showing its screen.
struct Started {
  explicit Started(const ProgramOptions& o) : p(o) {
    EXPECT_TRUE(p.WaitForText("READY")) << p.Screen().Text();
  }
  PtyProgram p;
};

TEST(PlatformEndToEnd, ScreenShowsEveryCharacterInItsColours) {
  Started s(Probe());
  TerminalScreen& screen = s.p.Screen();
  for (int ch = 0; ch < 256; ++ch) {
    const int column = ch % 32 + 1, row = ch / 32 + 1;
    ASSERT_EQ(screen.Byte(column, row), ch == 0 ? 0x20 : ch) << "character " << ch;
    const Colours c = screen.ColoursAt(column, row);
    EXPECT_EQ(c.foreground, ch & 0x0F) << "character " << ch;
    EXPECT_EQ(c.background, (ch >> 4) & 0x07) << "character " << ch;
    EXPECT_EQ(c.blink, (ch & 0x80) != 0) << "character " << ch;
  }
  EXPECT_EQ(screen.ColoursAt(1, 10).foreground, 14);
  EXPECT_EQ(screen.ColoursAt(1, 10).background, 1);
  EXPECT_FALSE(CookedModes(s.p.Modes()));  // raw while it runs
}

TEST(PlatformEndToEnd, KeysArriveAsThePcKeyboardGivesThem) {
  Started s(Probe());
  // F1 (SS3), F5, F10 with Ctrl, Up, Home (VT220), End (xterm), Delete, DEL, Enter, a letter.
  s.p.Send("\x1bOP\x1b[15~\x1b[21;5~\x1b[A\x1b[1~\x1b[F\x1b[3~\x7f\rz");
  EXPECT_TRUE(s.p.WaitForText("KEYS 00 3B 00 3F 00 44 00 48 00 47 00 4F 00 53 08 0D 7A"))
      << s.p.Screen().RowText(20);
  // A lone ESC stays ESC once its short wait is over; the Linux console's F2 after it.
  s.p.Send("\x1b");
  EXPECT_TRUE(s.p.WaitForText("7A 1B")) << s.p.Screen().RowText(20);
  s.p.Send("\x1b[[B");
  EXPECT_TRUE(s.p.WaitForText("7A 1B 00 3C")) << s.p.Screen().RowText(20);
}

struct WayOut {
  const char* name;
  std::string keys;
  int signal;    // sent after the keys, 0 none
  int exitCode;  // -1: ended by a signal
  int endSignal;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class WaysOutTest : public testing::TestWithParam<WayOut> {};

TEST_P(WaysOutTest, TerminalModesAreRestored) {
  const WayOut& w = GetParam();
  Started s(Probe());
  const termios before = s.p.InitialModes();
  ASSERT_FALSE(CookedModes(s.p.Modes()));
  s.p.Send(w.keys);
  if (w.signal != 0) {
    s.p.Pump(50);
    s.p.Signal(w.signal);
  }
  ASSERT_TRUE(s.p.WaitForExit());
  EXPECT_EQ(s.p.ExitCode(), w.exitCode);
  EXPECT_EQ(s.p.TermSignal(), w.endSignal);
  const termios after = s.p.Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  // Automatic wrap back on and colours reset, after the last screen.
  const std::string& out = s.p.Received();
  EXPECT_NE(out.rfind("\x1b[0m\x1b[?7h"), std::string::npos);
  EXPECT_GT(out.rfind("\x1b[?7h"), out.rfind("READY"));
}

INSTANTIATE_TEST_SUITE_P(
    Platform, WaysOutTest,
    testing::Values(WayOut{"NormalEnd", "q", 0, 3, 0}, WayOut{"Exit", "x", 0, 4, 0},
                    WayOut{"HangupInLocalMode", "", SIGHUP, 0, 0},
                    WayOut{"TerminateInLocalMode", "", SIGTERM, 0, 0},
                    WayOut{"InterruptSentFromOutside", "", SIGINT, -1, SIGINT},
                    WayOut{"QuitSentFromOutside", "", SIGQUIT, -1, SIGQUIT},
                    WayOut{"Crash", "k", 0, -1, SIGSEGV}, WayOut{"Abort", "a", 0, -1, SIGABRT}),
    [](const testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST(PlatformEndToEnd, SignalsIgnoredAtTheStartStayIgnored) {
  ProgramOptions o = Probe();
  o.ignoredSignals = {SIGINT, SIGHUP};
  Started s(o);
  s.p.Signal(SIGINT);
  s.p.Signal(SIGHUP);
  s.p.Send("z");
  EXPECT_TRUE(s.p.WaitForText("KEYS 7A"));
  EXPECT_TRUE(s.p.Running());
  s.p.Signal(SIGTERM);
  ASSERT_TRUE(s.p.WaitForExit());
  EXPECT_EQ(s.p.ExitCode(), 0);
}

// An idle program has no fixed wake-up: the end of a lone Escape's wait must wake it, or the
// key would wait for the next minute.
TEST(PlatformEndToEnd, ALoneEscapeBecomesAKeyWhileTheProgramIdles) {
  Started s(Probe());
  s.p.Send("\x1b");
  EXPECT_TRUE(s.p.WaitForText("KEYS 1B", 1000)) << s.p.Screen().RowText(20);
  s.p.Send("q");
  ASSERT_TRUE(s.p.WaitForExit());
}

TEST(PlatformEndToEnd, CtrlCIsAKeyNotASignal) {
  Started s(Probe());
  s.p.Send("\x03\x1c");
  EXPECT_TRUE(s.p.WaitForText("KEYS 03 1C"));
  EXPECT_TRUE(s.p.Running());
}

TEST(PlatformEndToEnd, UnchangedScreenWritesNothing) {
  Started s(Probe());
  s.p.Pump(100);
  const size_t before = s.p.Received().size();
  s.p.Pump(200);  // ten idle steps and more, each of which flushes
  EXPECT_EQ(s.p.Received().size(), before);
}

// A sysop's terminal that takes no output (scrolled back, a window nobody reads) never holds
// the program: it draws on, and once the terminal reads again it shows the latest screen.
TEST(PlatformEndToEnd, ATerminalThatReadsNothingNeverHoldsTheProgram) {
  const std::string done = testing::TempDir() + "probe_flood_" + std::to_string(getpid());
  unlink(done.c_str());
  ProgramOptions o = Probe();
  o.environment.push_back({"PROBE_FLOOD_FILE", done});
  Started s(o);
  s.p.Send("f");
  // Reads nothing meanwhile: 500 screens are far more than a terminal's buffer holds.
  for (int i = 0; i < 1000 && access(done.c_str(), F_OK) != 0; ++i) usleep(10 * 1000);
  EXPECT_EQ(access(done.c_str(), F_OK), 0) << "the program was held by its terminal";
  unlink(done.c_str());
  EXPECT_TRUE(s.p.WaitForText("FLOODED", 5000));
  EXPECT_EQ(s.p.Screen().RowText(1, 1, 3), "GHI");  // the last frame (499), whole
  s.p.Send("q");
  EXPECT_TRUE(s.p.WaitForExit());
  EXPECT_EQ(s.p.ExitCode(), 3);
}

TEST(PlatformEndToEnd, ResizeRepaintsAndASmallerTerminalIsNotScrolled) {
  Started s(Probe());
  s.p.Resize(60, 20);
  const size_t mark = s.p.Received().size();
  ASSERT_TRUE(
      s.p.WaitFor([&] { return s.p.Received().find("\x1b[2J", mark) != std::string::npos; }, 3000));
  s.p.Pump(100);
  // Wider than the new size nothing is drawn, and nothing scrolled: row 1 is still row 1.
  EXPECT_EQ(s.p.Screen().Byte(2, 1), 1);
  EXPECT_EQ(s.p.Screen().RowText(10, 1, 5), "READY");
  EXPECT_EQ(s.p.Screen().RowText(10, 61, 80), std::string(20, ' '));
}

// A program stopped from outside and continued takes its modes back and repaints.
TEST(PlatformEndToEnd, ContinuedProgramRepaintsItsScreen) {
  Started s(Probe());
  s.p.Signal(SIGSTOP);
  termios cooked = s.p.Modes();
  cooked.c_lflag |= ICANON | ECHO;  // what a shell would do meanwhile
  tcsetattr(s.p.Fd(), TCSANOW, &cooked);
  const size_t mark = s.p.Received().size();
  s.p.Signal(SIGCONT);
  ASSERT_TRUE(
      s.p.WaitFor([&] { return s.p.Received().find("\x1b[2J", mark) != std::string::npos; }, 3000));
  EXPECT_TRUE(s.p.WaitFor([&] { return !CookedModes(s.p.Modes()); }, 3000));
  s.p.Send("z");
  EXPECT_TRUE(s.p.WaitForText("KEYS 7A"));
}

TEST(PlatformEndToEnd, MouseReportsBecomeDriverPresses) {
  Started s(Probe({"--mouse"}));
  EXPECT_TRUE(s.p.Screen().Contains("MOUSE ON"));
  EXPECT_NE(s.p.Received().find("\x1b[?1000h\x1b[?1006h"), std::string::npos);
  s.p.Send("\x1b[<0;12;5M\x1b[<0;12;5m");
  EXPECT_TRUE(s.p.WaitForText("PRESS L1 R0 AT 88,32 B0")) << s.p.Screen().RowText(21);
  s.p.Send("\x1b[<2;200;90M");  // off the screen: the nearest cell
  EXPECT_TRUE(s.p.WaitForText("PRESS L0 R1 AT 632,192 B2")) << s.p.Screen().RowText(21);
  EXPECT_EQ(s.p.Screen().RowText(20, 1, 5), std::string(5, ' '));  // no key came of them
  s.p.Send("q");
  ASSERT_TRUE(s.p.WaitForExit());
  EXPECT_GT(s.p.Received().rfind("\x1b[?1000l"), s.p.Received().rfind("PRESS"));
}

TEST(PlatformEndToEnd, WithoutTheMouseOptionThereIsNoMouse) {
  Started s(Probe());
  EXPECT_TRUE(s.p.Screen().Contains("MOUSE OFF"));
  EXPECT_EQ(s.p.Received().find("\x1b[?1000h"), std::string::npos);
}

TEST(PlatformEndToEnd, ShellRunsOnTheTerminalAndTheScreenComesBack) {
  ProgramOptions o = Probe();
  o.standardStreamsToNull = true;  // the shell must still talk to the terminal
  Started s(o);
  s.p.Send("s");
  ASSERT_TRUE(s.p.WaitFor([&] { return CookedModes(s.p.Modes()); }, 3000));
  s.p.Send("echo answer-$((6*7))\r");
  ASSERT_TRUE(s.p.WaitForText("answer-42")) << s.p.Screen().Text();
  EXPECT_FALSE(s.p.Screen().Contains("READY"));
  s.p.Send("exit\r");
  ASSERT_TRUE(s.p.WaitForText("SHELL RAN")) << s.p.Screen().Text();
  EXPECT_TRUE(s.p.Screen().Contains("READY"));
  EXPECT_FALSE(s.p.Screen().Contains("answer-42"));
  EXPECT_FALSE(CookedModes(s.p.Modes()));
  s.p.Send("z");
  EXPECT_TRUE(s.p.WaitForText("KEYS 7A"));
}

TEST(PlatformEndToEnd, BeepRingsTheTerminalBell) {
  Started s(Probe());
  const int bells = s.p.Screen().Bells();
  s.p.Send("b");
  EXPECT_TRUE(s.p.WaitFor([&] { return s.p.Screen().Bells() > bells; }, 3000));
}

// A BBS that runs the door on a pseudo-terminal makes that terminal the caller's line: the
// sysop's screen and keyboard then stay off it.
TEST(PlatformEndToEnd, LineOnTheTerminalItselfMakesItHeadless) {
  Started s(Probe());
  s.p.Send("l");
  ASSERT_TRUE(s.p.WaitFor([&] { return CookedModes(s.p.Modes()); }, 3000));
  // The line's own modes, as the line's side would set them: no echo by the terminal.
  termios line = s.p.Modes();
  line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  tcsetattr(s.p.Fd(), TCSANOW, &line);
  s.p.Pump(100);
  const size_t before = s.p.Received().size();
  s.p.Send("z");
  s.p.Pump(200);
  EXPECT_EQ(s.p.Received().size(), before) << "drawn or echoed after the terminal became the line";
  s.p.Signal(SIGHUP);
  ASSERT_TRUE(s.p.WaitForExit());
  EXPECT_EQ(s.p.ExitCode(), 5);  // with a line in use the program unwinds itself
  EXPECT_EQ(s.p.Received().size(), before);
}

TEST(PlatformEndToEnd, LineElsewhereKeepsTheSysopsScreen) {
  Started s(Probe());
  s.p.Send("p");
  EXPECT_TRUE(s.p.WaitForText("LINE IS A PIPE"));
  s.p.Send("z");
  EXPECT_TRUE(s.p.WaitForText("KEYS 7A"));
  s.p.Signal(SIGTERM);
  ASSERT_TRUE(s.p.WaitForExit());
  EXPECT_EQ(s.p.ExitCode(), 5);
  EXPECT_TRUE(CookedModes(s.p.Modes()));
}

// Without a controlling terminal the program runs headless and writes nothing anywhere.
TEST(PlatformEndToEnd, NoTerminalMeansHeadless) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  char* argv[] = {const_cast<char*>(PLATFORM_PROBE), nullptr};
  const std::string ready = testing::TempDir() + "probe_ready_" + std::to_string(getpid());
  unlink(ready.c_str());
  const std::string variable = "PROBE_READY_FILE=" + ready;
  char* env[] = {const_cast<char*>(variable.c_str()), nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, PLATFORM_PROBE, &actions, &attr, argv, env), 0);
  close(out[1]);
  // Polls for the sign that it has drawn its screen and idles.
  for (int i = 0; i < 500 && access(ready.c_str(), F_OK) != 0; ++i) usleep(10 * 1000);
  EXPECT_EQ(access(ready.c_str(), F_OK), 0);
  unlink(ready.c_str());
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  char buffer[64];
  EXPECT_EQ(read(out[0], buffer, sizeof buffer), 0);
  close(out[0]);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
}

}  // namespace
}  // namespace e2e

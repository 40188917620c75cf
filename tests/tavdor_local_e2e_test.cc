// The built TAVDOR in local mode on a sysop's terminal: the title screen and menu, the two
// instruction pages, the time keys on the status line, the sysop's shell, putting the caller
// out, and quitting with the goodbye and exit code 0.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/e2e_harness.h"
#include "tests/play_folder_test_support.h"
#include "tests/status_line_time.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;

class TavdorLocalE2eTest : public PlayFolderTest {
 protected:
  static std::string StatusLine(e2e::PtyProgram& program) { return program.Screen().RowText(25); }
  // The minutes the status line shows, or -1.
  static int TimeShown(e2e::PtyProgram& program) {
    const std::string status = StatusLine(program);
    const size_t at = status.find("Time:");
    if (at == std::string::npos) return -1;
    return std::atoi(status.c_str() + at + 5);
  }
  static bool AtMenu(e2e::PtyProgram& program) {
    return program.WaitForText(" Selection? =>", kWaitMs) &&
           program.Screen().Contains(" [Q]  Quit Back to BBS");
  }
};

TEST_F(TavdorLocalE2eTest, TitleInstructionsAndQuit) {
  e2e::PtyProgram program(Local());
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(AtMenu(program)) << program.Screen().Text();
  e2e::TerminalScreen& screen = program.Screen();

  // The banners in the PC's box-drawing characters, in colour.
  EXPECT_EQ(screen.RowText(1, 15, 19), "\xd2\xc4\xbf  ");
  EXPECT_EQ(screen.ColoursAt(15, 1).foreground, 10);
  EXPECT_EQ(screen.RowText(5, 15, 18), "\xd6\xc4\xc4\xbf");
  EXPECT_EQ(screen.ColoursAt(15, 5).foreground, 11);
  EXPECT_EQ(screen.RowText(11, 1, 17), " [B]  BackGammon ");
  EXPECT_EQ(screen.ColoursAt(3, 11).foreground, 14);
  // The sysop's status line: the caller's name as start-up wrote it, the time, the clock.
  EXPECT_NE(StatusLine(program).find("Jane Caller"), std::string::npos) << StatusLine(program);
  EXPECT_NE(StatusLine(program).find("Local"), std::string::npos);
  EXPECT_GT(TimeShown(program), 0);

  program.Send("i");
  ASSERT_TRUE(program.WaitForText("Instructions For Playing Tavlux", kWaitMs));
  ASSERT_TRUE(program.WaitForText("Press <ENTER>..", kWaitMs));
  EXPECT_EQ(screen.RowText(3, 1, 28), "   This Game of BackGammon i");
  program.Send("\r");
  ASSERT_TRUE(program.WaitForText("   Rolling Doubles:", kWaitMs)) << screen.Text();
  program.Send("\r");
  ASSERT_TRUE(program.WaitFor([&] { return !screen.Contains("Rolling Doubles"); }, kWaitMs));
  ASSERT_TRUE(AtMenu(program)) << screen.Text();

  program.Send("q");
  ASSERT_TRUE(program.WaitForText(" Returning to DOS", kWaitMs)) << screen.Text();
  ASSERT_TRUE(program.WaitForExit(kWaitMs));
  EXPECT_EQ(program.ExitCode(), 0);
}

// What each key changed is read against the status line before it (its minutes and its
// clock), so that a minute turning meanwhile never fails the test.
TEST_F(TavdorLocalE2eTest, TimeKeysShowOnTheStatusLineAndF10EndsTheCall) {
  const int launched = WallClockMinute();
  e2e::PtyProgram program(Local());
  ASSERT_TRUE(AtMenu(program)) << program.Screen().Text();
  const StatusTime start = ReadStatusTime(StatusLine(program));
  ASSERT_TRUE(start.Valid()) << StatusLine(program);
  ASSERT_GT(start.left, 0);

  program.Send("\x1bOQ");  // F2 gives ten minutes
  StatusTime boosted;
  ASSERT_TRUE(program.WaitFor(
      [&] {
        boosted = ReadStatusTime(StatusLine(program));
        return AddedMinutes(start, boosted, 10);
      },
      kWaitMs))
      << StatusLine(program);

  // F9 takes a fifth of the limit off: the limit is what is left plus the minutes since the
  // call began, in the minute of the first status line (or of the launch, if that was the
  // minute before).
  program.Send("\x1b[20~");
  auto lowered = [&](int began) {
    const StatusTime now = ReadStatusTime(StatusLine(program));
    const int limit = boosted.left + MinutesBetween(began, boosted.clock);
    return now.Valid() && now.left == limit - limit / 5 - MinutesBetween(began, now.clock);
  };
  ASSERT_TRUE(program.WaitFor([&] { return lowered(start.clock) || lowered(launched); }, kWaitMs))
      << StatusLine(program);

  program.Send("\x1b[21~");  // F10
  ASSERT_TRUE(program.WaitForExit(kWaitMs));
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_FALSE(program.Screen().Contains(" Returning to DOS"));  // put out, no goodbye
}

TEST_F(TavdorLocalE2eTest, TheSysopsShellRunsAndTheMenuComesBack) {
  AddSettings({"SHELL=ON"});
  e2e::ProgramOptions options = Local();
  options.environment = {{"SHELL", "/bin/sh"}, {"PS1", "shell> "}};
  e2e::PtyProgram program(options);
  ASSERT_TRUE(AtMenu(program)) << program.Screen().Text();

  program.Send("\x1bOS");  // F4
  ASSERT_TRUE(program.WaitForText("shell> ", kWaitMs)) << program.Screen().Text();
  program.Send("echo marker$((40+2))\r");
  ASSERT_TRUE(program.WaitForText("marker42", kWaitMs)) << program.Screen().Text();
  program.Send("exit\r");
  // The door's screen is painted again and its keys answer as before.
  ASSERT_TRUE(program.WaitFor(
      [&] {
        return !program.Screen().Contains("marker42") &&
               program.Screen().Contains(" [Q]  Quit Back to BBS");
      },
      kWaitMs))
      << program.Screen().Text();
  program.Send("q");
  ASSERT_TRUE(program.WaitForText(" Returning to DOS", kWaitMs)) << program.Screen().Text();
  ASSERT_TRUE(program.WaitForExit(kWaitMs));
  EXPECT_EQ(program.ExitCode(), 0);
}

// However a local game ends, the terminal is left as found: no status line behind, the
// attributes reset, the cursor at the start of the row below the last one written; and the
// log of calls has the call's start and how it ended.
TEST_F(TavdorLocalE2eTest, EveryWayOfEndingLeavesTheTerminalAndTheLog) {
  struct Case {
    const char* what;
    std::function<void(e2e::PtyProgram&)> end;
    std::string reason;  // in the log's last line
  };
  const Case cases[] = {
      {"quit", [](e2e::PtyProgram& p) { p.Send("q"); }, "call end: quit, after "},
      {"F10", [](e2e::PtyProgram& p) { p.Send("\x1b[21~"); },
       "call end: put out by the sysop (F10), after "},
      {"SIGTERM", [](e2e::PtyProgram& p) { p.Signal(SIGTERM); },
       "call end: signal SIGTERM, after "},
      {"SIGHUP", [](e2e::PtyProgram& p) { p.Signal(SIGHUP); }, "call end: hang-up, after "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "TAVDOR.LOG");
    e2e::PtyProgram program(Local());
    ASSERT_TRUE(AtMenu(program)) << program.Screen().Text();
    c.end(program);
    ASSERT_TRUE(program.WaitForExit(kWaitMs));
    e2e::TerminalScreen& screen = program.Screen();
    EXPECT_EQ(screen.RowText(25), std::string(80, ' ')) << "the status line's row is blank";
    int last = 0;
    for (int row = 1; row <= 24; ++row) {
      if (screen.RowText(row) != std::string(80, ' ')) last = row;
    }
    EXPECT_EQ(screen.CursorRow(), last + 1) << screen.Text();
    EXPECT_EQ(screen.CursorColumn(), 1);
    screen.Feed("$ ");  // the shell's prompt lands there in the terminal's own colours
    EXPECT_EQ(screen.ColoursAt(1, last + 1).foreground, 7);
    EXPECT_EQ(screen.ColoursAt(1, last + 1).background, 0);
    EXPECT_FALSE(screen.ColoursAt(1, last + 1).blink);
    EXPECT_TRUE(e2e::CookedModes(program.Modes()));

    const std::string log = TempFolder::Read(folder / "TAVDOR.LOG");
    EXPECT_NE(log.find(" node - Jane Caller: call start, local game at the console\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
  }
}

// A log that cannot be written (a folder in its place) never stops the call.
TEST_F(TavdorLocalE2eTest, AnUnwritableLogDoesNotStopTheCall) {
  fs::create_directory(folder / "TAVDOR.LOG");
  e2e::PtyProgram program(Local());
  ASSERT_TRUE(AtMenu(program)) << program.Screen().Text();
  program.Send("q");
  ASSERT_TRUE(program.WaitForText(" Returning to DOS", kWaitMs)) << program.Screen().Text();
  ASSERT_TRUE(program.WaitForExit(kWaitMs));
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_TRUE(program.Screen().Contains("TAVDOR: the log of calls TAVDOR.LOG cannot be written"))
      << program.Screen().Text();
}

}  // namespace

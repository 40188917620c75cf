// The built TAVDOR in local mode on a sysop's terminal: the title screen and menu, the two
// instruction pages, the time keys on the status line, the sysop's shell, putting the caller
// out, and quitting with the goodbye and exit code 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e_harness.h"
#include "tests/play_folder_test_support.h"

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

TEST_F(TavdorLocalE2eTest, TimeKeysShowOnTheStatusLineAndF10EndsTheCall) {
  e2e::PtyProgram program(Local());
  ASSERT_TRUE(AtMenu(program)) << program.Screen().Text();
  const int start = TimeShown(program);
  ASSERT_GT(start, 0);

  program.Send("\x1bOQ");  // F2
  ASSERT_TRUE(program.WaitFor([&] { return TimeShown(program) == start + 10; }, kWaitMs))
      << StatusLine(program);
  program.Send("\x1b[20~");  // F9 takes a fifth off
  const int lowered = (start + 10) - (start + 10) / 5;
  ASSERT_TRUE(program.WaitFor([&] { return TimeShown(program) == lowered; }, kWaitMs))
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

}  // namespace

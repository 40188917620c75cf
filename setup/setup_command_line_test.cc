/*
 * Checks the parser against a table of argument lists, and the help text for its shape.
 */
#include "setup/setup_command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(SetupCommandLineTest, OnlyHelpAndVersion) {
  struct Row {
    std::vector<std::string> args;
    SetupRequest request;
  };
  const Row rows[] = {
      {{}, SetupRequest::kRun},         {{"--help"}, SetupRequest::kHelp},
      {{"-h"}, SetupRequest::kHelp},    {{"--version"}, SetupRequest::kVersion},
      {{"-V"}, SetupRequest::kVersion}, {{"/srv/door"}, SetupRequest::kUsage},
      {{"-x"}, SetupRequest::kUsage},   {{"--help", "--version"}, SetupRequest::kUsage},
  };
  for (const Row& r : rows) {
    // The first argument labels a failing row; the row without arguments has none to index, hence
    // the test for empty.
    EXPECT_EQ(ParseSetupCommandLine(r.args), r.request) << (r.args.empty() ? "" : r.args[0]);
  }
}

TEST(SetupCommandLineTest, TheHelpStartsWithTheUsageLine) {
  const std::string help = SetupHelpText();
  // From position 0, rfind can match only at the very start, so this is a prefix test.
  EXPECT_EQ(help.rfind(SetupUsageText() + "\n", 0), 0u);
  EXPECT_EQ(SetupUsageText().find('\n'), std::string::npos);
  EXPECT_EQ(help.back(), '\n');
}

}  // namespace

#include "game/shell/command_line.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::vector<std::string> args;
  bool valid;
  std::vector<std::string> names;
  std::optional<std::string> dropFile;
  std::optional<int> watch = std::nullopt;
  bool sysopWatches = false;
};

TEST(CommandLineTest, OptionsAndTheLocalCallersName) {
  const std::optional<std::string> none;
  const Case cases[] = {
      {{}, true, {}, none},
      {{"jOHN", "smith", "ignored"}, true, {"jOHN", "smith", "ignored"}, none},
      {{"-D", "/bbs/temp/node1/door32.sys"}, true, {}, "/bbs/temp/node1/door32.sys"},
      {{"-d", "/bbs/temp/node1"}, true, {}, "/bbs/temp/node1"},  // either case
      {{"-D/bbs/node 2"}, true, {}, "/bbs/node 2"},              // the value joined on
      {{"-D", "a", "-D", "b"}, true, {}, "b"},                   // the last one counts
      // An option and a name together: neither a call nor a local game.
      {{"Jane", "-D", "drop", "Doe"}, false, {}, none},
      {{"-D", "dorinfo1.def", "Eve"}, false, {}, none},
      {{"Eve", "-D", "dorinfo1.def"}, false, {}, none},
      {{"-D", "/bbs/node", "2/door32.sys"}, false, {}, none},  // a path with an unquoted blank
      {{"-S", "Eve", "Smith"}, false, {}, none},
      {{"Eve", "-s"}, false, {}, none},
      {{"-S"}, true, {}, none, std::nullopt, true},
      {{"-D", "drop", "-s"}, true, {}, "drop", std::nullopt, true},
      {{"-S", "-D", "drop"}, true, {}, "drop", std::nullopt, true},
      {{"-Sx"}, false, {}, none},
      {{"-D"}, false, {}, none},              // a missing value
      {{"-D", "-x"}, false, {}, none},        // an option is no value
      {{"-x"}, false, {}, none},              // an unknown option
      {{"John", "-Smith"}, false, {}, none},  // never part of a name
      {{"-"}, false, {}, none},
      {{"--", "John"}, false, {}, none},
      {{"-W"}, true, {}, none, 0},  // a monitor: choose from the listing
      {{"-W", "2"}, true, {}, none, 2},
      {{"-w12"}, true, {}, none, 12},
      {{"-W", "Jane"}, false, {}, none},     // not a number: a name, with an option
      {{"-W", "1234567"}, false, {}, none},  // too long for a node's number: a name
      {{"-Wx"}, false, {}, none},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    const std::optional<CommandLine> line = ParseCommandLine(c.args);
    ASSERT_EQ(line.has_value(), c.valid) << shown;
    if (!line) continue;
    EXPECT_EQ(line->names, c.names) << shown;
    EXPECT_EQ(line->dropFile, c.dropFile) << shown;
    EXPECT_EQ(line->watch, c.watch) << shown;
    EXPECT_EQ(line->sysopWatches, c.sysopWatches) << shown;
  }
}

// A later option is one more row of a table: here a flag and one with an optional number.
TEST(CommandLineTest, TheTableTakesFlagsAndOptionalValues) {
  static std::vector<std::string> seen;
  const CommandLineOption options[] = {
      {'D', CommandLineOption::Value::kRequired, "PATH",
       [](CommandLine& line, const std::string& value) { line.dropFile = value; }},
      {'L', CommandLineOption::Value::kNone, "",
       [](CommandLine&, const std::string&) { seen.push_back("L"); }},
      {'W', CommandLineOption::Value::kOptional, "N",
       [](CommandLine&, const std::string& value) { seen.push_back("W" + value); },
       [](std::string_view a) {
         return !a.empty() && a.find_first_not_of("0123456789") == a.npos;
       }},
  };
  struct Row {
    std::vector<std::string> args;
    bool valid;
    std::vector<std::string> seen;
    std::vector<std::string> names;
  };
  const Row rows[] = {
      {{"-W"}, true, {"W"}, {}},
      {{"-W", "3"}, true, {"W3"}, {}},
      {{"-w2"}, true, {"W2"}, {}},
      {{"-W", "Jane"}, false, {"W"}, {}},  // not a number: no value, a name, so no command
      {{"-Wx"}, false, {}, {}},
      {{"-L", "-W", "-D", "p"}, true, {"L", "W"}, {}},
      {{"-Lx"}, false, {"L"}, {}},
  };
  for (const Row& r : rows) {
    seen.clear();
    const std::optional<CommandLine> line = ParseCommandLine(r.args, options);
    ASSERT_EQ(line.has_value(), r.valid) << r.args[0];
    if (!line) continue;
    EXPECT_EQ(seen, r.seen) << r.args[0];
    EXPECT_EQ(line->names, r.names) << r.args[0];
  }
  EXPECT_EQ(UsageText(options), "Usage: TAVDOR [-D PATH] [-L] [-W [N]]  or  TAVDOR FIRST LAST");
}

TEST(CommandLineTest, TheUsageIsOneLine) {
  const std::string usage = UsageText();
  EXPECT_EQ(usage, "Usage: TAVDOR [-D DROPFILE|FOLDER] [-W [N]] [-S]  or  TAVDOR FIRST LAST");
  EXPECT_LT(usage.size() + 2, 80u) << "one row of the local screen, blanks around it";
}

}  // namespace

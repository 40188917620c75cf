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
  bool telnet = false;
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
      {{"-T", "-D", "drop"}, true, {}, "drop", std::nullopt, false, true},  // the line is telnet
      {{"-D", "drop", "-t"}, true, {}, "drop", std::nullopt, false, true},
      {{"-S", "-T"}, true, {}, none, std::nullopt, true, true},
      {{"-Tx"}, false, {}, none},  // takes no value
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
    EXPECT_EQ(line->telnet, c.telnet) << shown;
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
  EXPECT_EQ(UsageText(options), "Usage: TAVDOR [-D PATH] [-L] [-W [N]] or TAVDOR FIRST LAST");
}

TEST(CommandLineTest, TheUsageIsOneLine) {
  const std::string usage = UsageText();
  EXPECT_EQ(usage, "Usage: TAVDOR [-D PATH] [-N N] [-W [N]] [-T] [-S] or TAVDOR FIRST LAST");
  EXPECT_LT(usage.size() + 2, 80u) << "one row of the local screen, blanks around it";
}

// -N: the BBS's node number, 1 to 65535.
TEST(CommandLineTest, TheNodeNumber) {
  struct Row {
    std::vector<std::string> args;
    bool valid;
    std::optional<int> node;
  };
  const Row rows[] = {
      {{"-N", "3"}, true, 3},
      {{"-n12", "-D", "drop"}, true, 12},
      {{"-N", "65535"}, true, 65535},
      {{}, true, std::nullopt},
      {{"-N"}, false, std::nullopt},
      {{"-N", "0"}, false, std::nullopt},
      {{"-N", "65536"}, false, std::nullopt},
      {{"-N", "two"}, false, std::nullopt},
  };
  for (const Row& r : rows) {
    const std::optional<CommandLine> line = ParseCommandLine(r.args);
    ASSERT_EQ(line.has_value(), r.valid) << ::testing::PrintToString(r.args);
    if (line) {
      EXPECT_EQ(line->node, r.node) << ::testing::PrintToString(r.args);
    }
  }
}

// --help and --version in the forms GNU programs take, anywhere among valid arguments.
TEST(CommandLineTest, HelpAndVersion) {
  struct Row {
    std::vector<std::string> args;
    bool help, version;
  };
  const Row rows[] = {
      {{"--help"}, true, false},       {{"-h"}, true, false},
      {{"-H"}, true, false},           {{"--version"}, false, true},
      {{"-V"}, false, true},           {{"-D", "drop", "--help"}, true, false},
      {{"Jane", "Doe"}, false, false}, {{"--helpme"}, false, false},
  };
  for (const Row& r : rows) {
    const std::optional<CommandLine> line = ParseCommandLine(r.args);
    if (r.args[0] == "--helpme") {
      EXPECT_FALSE(line.has_value()) << "an unknown long option";
      continue;
    }
    ASSERT_TRUE(line.has_value()) << r.args[0];
    EXPECT_EQ(line->help, r.help) << r.args[0];
    EXPECT_EQ(line->version, r.version) << r.args[0];
    EXPECT_TRUE(line->names.empty() || !r.help) << r.args[0];
  }
}

// The help: the usage line, then one line per option of the table with its words, the local
// form, and where to read more.
TEST(CommandLineTest, TheHelpHasALineForEachOption) {
  const std::string help = HelpText();
  EXPECT_EQ(help.rfind(UsageText() + "\n", 0), 0u) << help;
  for (const CommandLineOption& option : TavdorOptions()) {
    const std::string start = std::string("\n  -") + option.letter + " ";
    const size_t at = help.find(start);
    ASSERT_NE(at, std::string::npos) << option.letter << "\n" << help;
    const std::string row = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
    EXPECT_NE(row.find(option.help), std::string::npos) << row;
    EXPECT_GT(std::string(option.help).size(), 10u) << "a few words, not none";
  }
  EXPECT_NE(help.find("\n  FIRST LAST "), std::string::npos);
  EXPECT_NE(help.find("TAVDOR.DOC"), std::string::npos);
  size_t start = 0;
  for (size_t end = help.find('\n'); end != std::string::npos; end = help.find('\n', start)) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_EQ(start, help.size()) << "every line ends";
}

}  // namespace

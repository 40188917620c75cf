/*
 * Runs the drop file reader on real files in a scratch folder with a fake platform, then compares
 * what it leaves in the configuration, the door, the fake console and the line bindings. A reading
 * test builds its own fixture, writes a file, sets the file name and, where they matter, the line
 * numbers, and only then calls ReadDropFile, which takes both from the configuration. Two
 * parameterized tables cover the reading rules and the sample files. The remaining tests cover the
 * local logon, a missing file, the connection types, the path option and the node number.
 */
#include "game/shell/drop_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "platform/fake_platform.h"
#include "platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Built from the source path the compiler was given, so the testdata folder must still be
// reachable there when the tests run.
const fs::path kSamples = fs::path(__FILE__).parent_path() / "testdata";

// A door before the drop file, with the time items as the configuration left them (30 minutes,
// 3 used): the reader keeps them unless it reads their lines.
struct DropFileFixture {
  // Members are built in this order: port, screen and door are given parts of fake, and folder
  // asks scratch for its path, so both must stay behind what they use.
  platform::FakePlatform fake;
  SerialPort port{fake.ports, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{fake.platform, screen, port};
  Config config;
  TempFolder scratch;
  fs::path folder = scratch.Path();

  DropFileFixture() {
    door.BeginCall();
    door.TimeLimit = 30;
    door.MinutesUsed = 3;
    // The trailing blanks make ConfiguredDropFile trim the setting in each test that reads through
    // it; without the trimming the path would name no existing folder.
    config.BbsDirectory = folder.string() + "   ";
  }

  // Binary mode keeps CR LF pairs and a Ctrl-Z exactly as the case gives them. The temporary
  // stream closes at the end of the statement, so the file is complete before it is read.
  void Write(const std::string& name, const std::string& content) {
    std::ofstream(folder / name, std::ios::binary) << content;
  }
  // Tests that do not call this run with the line numbers a fresh Config holds.
  void Lines(int first, int last, int baud, int limit, int used) {
    config.FirstNameLine = static_cast<int16_t>(first);
    config.LastNameLine = static_cast<int16_t>(last);
    config.BaudLine = static_cast<int16_t>(baud);
    config.TimeLimitLine = static_cast<int16_t>(limit);
    config.TimeUsedLine = static_cast<int16_t>(used);
  }
  // Rows are joined with line breaks, so a searched text is found only if it lies within one row.
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += fake.RowText(row) + "\n";
    return text;
  }
};

struct Case {
  const char* name;
  const char* fileName;  // as configured
  const char* diskName;  // as on disk
  std::string content;
  int first, last, baud, limit, used;
  std::string userName;
  int32_t speed;
  // 30 and 3 are the fixture's own values, so a case that expects them shows that the item was not
  // read.
  int16_t timeLimit, minutesUsed;
  bool local;
};

class DropFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(DropFileTest, GivesTheValuesOfTheReadingRules) {
  const Case& c = GetParam();
  DropFileFixture f;
  f.Write(c.diskName, c.content);
  f.config.DropFileName = c.fileName;
  f.Lines(c.first, c.last, c.baud, c.limit, c.used);
  ASSERT_TRUE(ReadDropFile(f.config, f.door));
  // The first name is cut after its first blank, removed once from the last name's line, and
  // joined to the rest with a blank. "JOHN SMITH" on one line gives "JOHN " and "SMITH", and the
  // doubled blank then collapses. "JOHN" with "JOHNSON" leaves "SON", hence "John Son"; "SYSOP"
  // leaves nothing after the joining blank, hence "Sysop ".
  EXPECT_EQ(f.door.UserName, c.userName);
  EXPECT_EQ(f.config.DefaultBaud, c.speed);
  // Only a file name containing CHAIN.TXT has its limit divided by 60 and rounded: 3630 seconds
  // are 60.5 minutes and give 61, while 89.9 seconds are just under 1.5 and give 1. Under
  // CALLINFO.BBS the same 3630 stays 3630 minutes.
  EXPECT_EQ(f.door.TimeLimit, c.timeLimit);
  // Items are read in the order name, speed, limit, used, and a number that fails turns the later
  // ones into 0 instead of leaving 3. The speed FAST therefore zeroes both times, while 1e99
  // seconds spares the speed of 10 read before it.
  EXPECT_EQ(f.door.MinutesUsed, c.minutesUsed);
  EXPECT_EQ(f.door.Local, c.local);
  EXPECT_EQ(f.config.BbsDirectory, f.folder.string()) << "trailing blanks removed";
}

const std::string kDorinfo =
    "BBS\r\nJACK\r\nSYSOP\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\nJOHN\r\nSMITH\r\n"
    "TOWN\r\n1\r\n100\r\n45\r\n22\r\n";

INSTANTIATE_TEST_SUITE_P(
    Layouts, DropFileTest,
    ::testing::Values(
        Case{"dorinfo", "Dorinfo1.DEF", "DORINFO1.DEF", kDorinfo, 7, 8, 5, 12, 13, "John Smith",
             2400, 45, 22, false},
        Case{"com0_anywhere", "DORINFO1.DEF", "dorinfo1.def", kDorinfo + "x\r\nport COM0 here\r\n",
             7, 8, 5, 12, 0, "John Smith", 2400, 45, 3, true},
        Case{"full_name_on_one_line", "USER.TXT", "USER.TXT", "JOHN SMITH\r\n9600\r\n", 1, 1, 2, 0,
             0, "John Smith", 9600, 30, 3, false},
        Case{"first_name_inside_last", "U", "U", "JOHN\nJOHNSON\n", 1, 2, 3, 1, 1, "John Son", 0,
             30, 3, false},
        Case{"empty_first_name", "U", "U", "\nsMITH\n", 1, 2, 3, 0, 0, " Smith", 0, 30, 3, false},
        Case{"first_name_starting_with_blank", "U", "U", " JOHN\nMARY ANN SMITH\n", 1, 2, 3, 0, 0,
             " Maryann Smith", 0, 30, 3, false},
        Case{"first_name_twenty_characters", "U", "U", "BARTHOLOMEWJAMESONXYZ Q\nLAST\n", 1, 2, 3,
             0, 0, "Bartholomewjamesonxy Las", 0, 30, 3, false},
        Case{"long_name_cut_to_24", "U", "U", "ann-marie o'neil-featherstonehaugh\n", 1, 1, 0, 0, 0,
             "Ann-marie O'neil-feather", 0, 30, 3, false},
        Case{"chain_seconds_round_half_up", "chain.txt", "CHAIN.TXT", "John Smith\n3630\n", 1, 1, 2,
             2, 0, "John Smith", 3630, 61, 3, false},
        Case{"chain_seconds_round_down", "Chain.Txt", "CHAIN.TXT", "John Smith\n3600.5\n2400\n", 1,
             1, 3, 2, 0, "John Smith", 2400, 60, 3, false},
        Case{"chain_ninety_seconds", "CHAIN.TXT", "CHAIN.TXT", "X Y\n89.9\n90\n", 1, 1, 3, 2, 3,
             "X Y", 90, 1, 90, false},
        Case{"chain_ninety_point_one", "CHAIN.TXT", "CHAIN.TXT", "X Y\n90.1\n", 1, 1, 3, 2, 0,
             "X Y", 0, 2, 3, false},
        Case{"minutes_not_seconds_elsewhere", "CALLINFO.BBS", "CALLINFO.BBS", "X Y\n3630\n", 1, 1,
             2, 2, 0, "X Y", 3630, 3630, 3, false},
        Case{"time_lines_of_one_are_not_read", "U", "U", "X Y\n99\n", 1, 1, 2, 1, 1, "X Y", 99, 30,
             3, false},
        Case{"time_lines_of_zero_keep_defaults", "U", "U", "X Y\n99\n", 1, 1, 2, 0, -4, "X Y", 99,
             30, 3, false},
        Case{"speed_line_zero_reads_line_one", "U", "U", "300 X\n", 2, 2, 0, 0, 0, " ", 300, 30, 3,
             false},
        Case{"single_word_name_keeps_its_blank", "U", "U", "SYSOP\n", 1, 1, 2, 0, 0, "Sysop ", 0,
             30, 3, false},
        Case{"lines_beyond_the_end", "U", "U", "ONE\r\nTWO\r\n", 7, 8, 9, 12, 13, " ", 0, 0, 0,
             false},
        Case{"number_across_an_empty_line", "U", "U", "X Y\n\n  14400 BPS\n", 1, 1, 2, 0, 0, "X Y",
             14400, 30, 3, false},
        Case{"garbage_speed_fails_what_follows", "U", "U", "JOHN\nSMITH\nFAST\n45\n10\n", 1, 2, 3,
             4, 5, "John Smith", 0, 0, 0, false},
        Case{"garbage_seconds_fails_what_follows", "CHAIN.TXT", "CHAIN.TXT", "X Y\n1e99\n10\n", 1,
             1, 3, 2, 3, "X Y", 10, 0, 0, false},
        // Some BBSes write the alias as both the first and the last name.
        Case{"alias_on_both_name_lines", "DORINFO1.DEF", "DORINFO1.DEF",
             "BBS\r\nA\r\nB\r\nCOM1\r\n2400\r\n0\r\nDARK LORD\r\nDARK LORD\r\n", 7, 8, 5, 0, 0,
             "Dark Lord", 2400, 30, 3, false},
        Case{"one_word_alias_on_both_name_lines", "DORINFO1.DEF", "DORINFO1.DEF",
             "BBS\r\nA\r\nB\r\nCOM1\r\n2400\r\n0\r\nSLAYER\r\nSLAYER\r\n", 7, 8, 5, 0, 0, "Slayer ",
             2400, 30, 3, false},
        Case{"ctrl_z_ends_the_file", "U", "U", "JOHN\x1a\nSMITH\n", 1, 2, 3, 0, 0, "John ", 0, 30,
             3, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Has no minutes used and no local flag: the samples all pass 0 as that line and are all expected
// to be remote calls.
struct Sample {
  const char* file;
  int first, last, baud, limit, used;
  std::string userName;
  int32_t speed;
  int16_t timeLimit;
};

class DropFileSampleTest : public ::testing::TestWithParam<Sample> {};

// The shipped samples with the line numbers the sysop's guide gives for each layout.
TEST_P(DropFileSampleTest, ReadsTheSampleWithTheGuidesLineNumbers) {
  const Sample& s = GetParam();
  DropFileFixture f;
  std::ifstream in(kSamples / s.file, std::ios::binary);
  ASSERT_TRUE(in) << kSamples / s.file;
  // The sample is copied into the scratch folder, so it is found through the configured folder
  // like any other case.
  f.Write(s.file, std::string(std::istreambuf_iterator<char>(in), {}));
  f.config.DropFileName = s.file;
  f.Lines(s.first, s.last, s.baud, s.limit, s.used);
  ASSERT_TRUE(ReadDropFile(f.config, f.door));
  EXPECT_EQ(f.door.UserName, s.userName);
  EXPECT_EQ(f.config.DefaultBaud, s.speed);
  EXPECT_EQ(f.door.TimeLimit, s.timeLimit);
  EXPECT_FALSE(f.door.Local);
}

// CHAIN.TXT and the two DOOR layouts give one line for both names, which relies on the first name
// being removed from the full one.
INSTANTIATE_TEST_SUITE_P(
    Samples, DropFileSampleTest,
    ::testing::Values(Sample{"DORINFO1.DEF", 7, 8, 5, 12, 0, "John Smith", 2400, 45},
                      Sample{"CHAIN.TXT", 3, 3, 20, 16, 0, "John Smith", 2400, 61},
                      Sample{"DOOR.SYS", 10, 10, 2, 19, 0, "John Smith", 2400, 60},
                      Sample{"DOOR32.SYS", 6, 6, 3, 9, 0, "John Smith", 38400, 60}),
    [](const ::testing::TestParamInfo<Sample>& info) {
      std::string name = info.param.file;
      // Test names may hold only letters, digits and underscores, so DOOR.SYS becomes DOOR_SYS.
      for (char& c : name) {
        if (c == '.') c = '_';
      }
      return name;
    });

TEST(DropFile, DoorSysReportsALocalLogonWithCom0Colon) {
  DropFileFixture f;
  f.Write("DOOR.SYS", "COM0:\r\n0\r\n8\r\n");
  f.config.DropFileName = "DOOR.SYS";
  // The scan for COM0 covers the whole file whatever the line numbers are, and it looks for a part
  // of a line, so the colon does not matter.
  ASSERT_TRUE(ReadDropFile(f.config, f.door));
  EXPECT_TRUE(f.door.Local);
}

TEST(DropFile, AMissingFileShowsThePathAndHalts) {
  DropFileFixture f;
  f.config.DropFileName = "DORINFO1.DEF";
  EXPECT_FALSE(ReadDropFile(f.config, f.door));
  const std::string screen = f.Screen();
  // The message shows the configured path after trimming, with its backslash, not the form used to
  // open the file.
  const std::string expected =
      " No USER file " + f.folder.string() + "\\DORINFO1.DEF ... Execution Halted ";
  EXPECT_NE(screen.find(expected), std::string::npos) << screen;
  EXPECT_NE(screen.find(" To Run Local type \"TAVDOR Your Name\" "), std::string::npos);
  EXPECT_EQ(f.fake.RowText(2).rfind(" No USER file ", 0), 0u) << "after an empty line";
}

// DOOR32.SYS tells how the caller is connected, whatever the configured port.
TEST(DropFile, Door32ConnectionTypes) {
  // The map goes from port number to descriptor; empty means that nothing was bound.
  struct Connection {
    const char* lines;
    int16_t comPort;
    bool local;
    std::map<int, int> bound;
    int16_t comPortAfter;
  };
  // Port 0 lies outside 1 to 4, so the binding goes to port 1 and the configuration changes with
  // it. Descriptor 0 is a real one and is kept, while "socket" cannot be read and becomes -1. Type
  // 1 and an unreadable type change neither the port nor the local flag.
  for (const Connection& c : {
           Connection{"2\r\n5\r\n", 2, false, {{2, 5}}, 2},
           Connection{"2\r\n0\r\n", 0, false, {{1, 0}}, 1},
           // No descriptor handed over: standard input and output, never another binding.
           Connection{"2\r\n-1\r\n", 3, false, {{3, -1}}, 3},
           Connection{"2\r\nsocket\r\n", 1, false, {{1, -1}}, 1},
           Connection{"0\r\n0\r\n", 1, true, {}, 1},
           Connection{"1\r\n3\r\n", 3, false, {}, 3},
           Connection{"telnet\r\n3\r\n", 3, false, {}, 3},
       }) {
    DropFileFixture f;
    f.Write("door32.sys", std::string(c.lines) + "38400\r\nBBS\r\n1\r\nJane Doe\r\n");
    f.config.DropFileName = "DOOR32.SYS";
    f.config.ComPort = c.comPort;
    f.Lines(6, 6, 3, 0, 0);
    ASSERT_TRUE(ReadDropFile(f.config, f.door));
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(f.door.Local, c.local);
    EXPECT_EQ(f.fake.lines.descriptors, c.bound);
    EXPECT_EQ(f.config.ComPort, c.comPortAfter);
    // The connection is read by a reader of its own, so a bad type or descriptor does not spoil
    // the name.
    EXPECT_EQ(f.door.UserName, "Jane Doe");
  }
}

TEST(DropFile, OtherLayoutsBindNoDescriptor) {
  DropFileFixture f;
  // The same two lines bind descriptor 5 under DOOR32.SYS; here the whole file name has to match,
  // not a part of it.
  f.Write("DOOR32.TXT", "2\r\n5\r\n");
  f.config.DropFileName = "DOOR32.TXT";
  ASSERT_TRUE(ReadDropFile(f.config, f.door));
  EXPECT_TRUE(f.fake.lines.descriptors.empty());
}

}  // namespace

namespace {

// "-D PATH": a folder gets line 7's file; a file's own name replaces line 7.
TEST(DropFile, TheOptionNamesTheFileOrItsFolder) {
  DropFileFixture f;
  // Created as Node1 but also asked for as node1: the folder is found in either case, and the
  // results keep the spelling of the option.
  fs::create_directories(f.folder / "Node1");
  const std::string root = f.folder.string();
  struct Case {
    std::string path, read, folder, name;
  };
  // A separator is added only where the folder's path lacks one. For a file, the folder loses its
  // final separator unless it is the root, and a bare name gives ".". The named files are never
  // created, as the option only settles the path.
  for (const Case& c : {
           Case{root + "/node1", root + "/node1/Dorinfo1.DEF", root + "/node1", "Dorinfo1.DEF"},
           Case{root + "/Node1/", root + "/Node1/Dorinfo1.DEF", root + "/Node1/", "Dorinfo1.DEF"},
           Case{root + "/node1/DOOR32.SYS", root + "/node1/DOOR32.SYS", root + "/node1",
                "DOOR32.SYS"},
           Case{"chain.txt", "chain.txt", ".", "chain.txt"},
           Case{"/door.sys", "/door.sys", "/", "door.sys"},
       }) {
    // A fresh configuration for each case, because the call overwrites the folder and the file
    // name, and a folder case depends on the default name.
    Config config;
    EXPECT_EQ(DropFileOfOption(config, c.path), c.read) << c.path;
    EXPECT_EQ(config.BbsDirectory, c.folder) << c.path;
    EXPECT_EQ(config.DropFileName, c.name) << c.path;
  }
}

// The BBS's node number: DOOR32.SYS's line 11, DOOR.SYS's line 4, none in other layouts or
// where the line holds no number of 1 to 65535.
TEST(DropFileNodeNumberTest, TheLinesThatGiveIt) {
  // Fills every line but one with "x", which is no number, so a value read from the wrong line
  // shows up as 0. With at = 0 no line gets the value.
  const auto lines = [](int count, int at, const std::string& value) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += (i == at ? value : "x") + "\r\n";
    return text;
  };
  struct Case {
    std::string file, content;
    int node;
  };
  // Blanks around the number are accepted, but "2b" is refused as a whole rather than read as 2.
  // 65535 and 65536 mark the upper limit, and the node3 path shows that only the last part of the
  // path decides the layout, in either letter case.
  const Case cases[] = {
      {"DOOR32.SYS", lines(11, 11, "7"), 7},  {"/bbs/node3/door32.sys", lines(11, 11, " 3 "), 3},
      {"DOOR.SYS", lines(52, 4, "12"), 12},   {"door.sys", lines(4, 4, "65535"), 65535},
      {"DOOR32.SYS", lines(10, 0, ""), 0},  // no line 11
      {"DOOR32.SYS", lines(11, 11, "0"), 0},  {"DOOR32.SYS", lines(11, 11, "65536"), 0},
      {"DOOR32.SYS", lines(11, 11, "-2"), 0}, {"DOOR32.SYS", lines(11, 11, "2b"), 0},
      {"DOOR.SYS", lines(11, 11, "7"), 0},     // line 4 is DOOR.SYS's
      {"DORINFO1.DEF", lines(11, 4, "7"), 0},  // no node number there
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DropFileNodeNumber(c.file, c.content), c.node) << c.file << " " << c.content;
  }
}

}  // namespace

// The game's reading of the configuration file.
#include <gtest/gtest.h>

#include <vector>

#include "config/config.h"
#include "config/config_test_support.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

// The sixteen lines and the empty line 17 of a new file, as text lines without line ends.
std::vector<std::string> NewFileLines() {
  return {"",
          "1",
          "2400",
          "Jack Sysop",
          "Doors R US BBS",
          "C:\\BBS\\Vostle",
          "Dorinfo1.DEF",
          "7",
          "8",
          "5",
          "12 ",
          "0 3",
          "9am",
          "12",
          "1",
          "1",
          ""};
}

std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The file with line n (from 1) replaced.
std::string WithLine(int n, const std::string& text) {
  std::vector<std::string> lines = NewFileLines();
  lines[n - 1] = text;
  return Join(lines);
}

struct GameRead {
  Config config;
  DoorSettings door;
};

GameRead Read(const std::string& bytes) {
  GameRead result;
  platform::TextReader file(bytes);
  ReadConfig(file, result.config, result.door);
  return result;
}

TEST(ReadConfigTest, NewFileGivesTheNewFileValues) {
  const GameRead read = Read(Join(NewFileLines()));
  Config expected;
  expected.PagingStart = "9am";
  EXPECT_EQ(read.config, expected);
  // Line 11 names a drop-file line, so the time limit stays the door's; line 12 defaults 3.
  EXPECT_EQ(read.door.TimeLimit, 5);
  EXPECT_EQ(read.door.MinutesUsed, 3);
  EXPECT_EQ(read.door.PageStart, 540);
  EXPECT_EQ(read.door.PageHours, 12);
}

// Hand-edited files with LF line ends read the same.
TEST(ReadConfigTest, LfLineEndsReadAlike) {
  const GameRead crlf = Read(Join(NewFileLines()));
  const GameRead lf = Read(Join(NewFileLines(), "\n"));
  EXPECT_EQ(lf.config, crlf.config);
  EXPECT_EQ(lf.door.MinutesUsed, 3);
  EXPECT_EQ(lf.door.PageStart, 540);
}

TEST(ReadConfigTest, TimeLineZeroTakesTheMinutesFromTheSameLine) {
  const GameRead limit = Read(WithLine(11, "0 45"));
  EXPECT_EQ(limit.config.TimeLimitLine, 0);
  EXPECT_EQ(limit.config.DefaultTimeLimit, 45);
  EXPECT_EQ(limit.door.TimeLimit, 45);
  EXPECT_EQ(limit.door.MinutesUsed, 3);

  const GameRead used = Read(WithLine(12, "14 3"));
  EXPECT_EQ(used.config.TimeUsedLine, 14);
  EXPECT_EQ(used.door.MinutesUsed, 0);        // the door's own start value stands
  EXPECT_EQ(used.config.PagingStart, "9am");  // the 3 after the line number is skipped
}

// Line 6 is a folder as long as the system takes; only a line longer than any path is cut.
TEST(ReadConfigTest, TheDropFilesFolderIsReadAsLongAsAPath) {
  for (size_t length :
       {size_t{27}, size_t{120}, size_t{255}, size_t{256}, platform::kMaxPathLength}) {
    std::vector<std::string> lines = NewFileLines();
    lines[5] = "/home/bbs/mystic/temp/node1";
    lines[5] += std::string(length - lines[5].size(), 'x');
    const GameRead read = Read(Join(lines));
    EXPECT_EQ(read.config.BbsDirectory, lines[5]) << length;
    EXPECT_EQ(read.config.DropFileName, "Dorinfo1.DEF") << length;
  }
  std::vector<std::string> lines = NewFileLines();
  lines[5] = std::string(platform::kMaxPathLength + 10, 'y');
  const GameRead read = Read(Join(lines));
  EXPECT_EQ(read.config.BbsDirectory, std::string(platform::kMaxPathLength, 'y'));
  EXPECT_EQ(read.config.DropFileName, "Dorinfo1.DEF");
}

TEST(ReadConfigTest, TextsAreCutToTheGamesLimits) {
  const std::string forty = "Sysop With A Name Of Exactly Forty Chars";
  ASSERT_EQ(forty.size(), 40u);
  std::vector<std::string> lines = NewFileLines();
  lines[0] = std::string(30, 'r');
  lines[3] = forty;
  lines[4] = "A BBS Name Longer Than Twenty-Five";
  lines[5] = "C:\\A\\Directory\\Far\\Too\\Long\\For\\It";
  lines[6] = "VERYLONGNAME.DEF";
  lines[12] = "10pm and later";
  const GameRead read = Read(Join(lines));
  EXPECT_EQ(read.config.SysopName, forty);
  EXPECT_EQ(read.config.Reserved, std::string(25, 'r'));
  EXPECT_EQ(read.config.BbsName, "A BBS Name Longer Than Tw");
  EXPECT_EQ(read.config.BbsDirectory, lines[5]);  // a folder is read whole
  EXPECT_EQ(read.config.DropFileName, "VERYLONGNAME.");
  EXPECT_EQ(read.config.PagingStart, "10pm ");
  EXPECT_EQ(read.door.PageStart, 1320);
  // The cut-off rest of each line never reaches the next setting.
  EXPECT_EQ(read.config.ComPort, 1);
  EXPECT_EQ(read.config.FirstNameLine, 7);
  EXPECT_EQ(read.door.PageHours, 12);
}

// A file that stops after line 10: number lines read 0, texts empty, and the door's paging
// window stands; a zero time-limit line means zero default minutes.
TEST(ReadConfigTest, MissingLinesReadAsEmptyOrZero) {
  std::vector<std::string> lines = NewFileLines();
  lines.resize(10);
  const GameRead read = Read(Join(lines));
  EXPECT_EQ(read.config.BaudLine, 5);
  EXPECT_EQ(read.config.TimeLimitLine, 0);
  EXPECT_EQ(read.config.TimeUsedLine, 0);
  EXPECT_EQ(read.door.TimeLimit, 0);
  EXPECT_EQ(read.door.MinutesUsed, 0);
  EXPECT_EQ(read.config.PagingStart, "");
  EXPECT_EQ(read.door.PageStart, 420);
  EXPECT_EQ(read.door.PageHours, 15);
  EXPECT_FALSE(read.config.UseRts);
  EXPECT_FALSE(read.config.UseCts);
  EXPECT_EQ(read.config.ExemptName, kDefaultExemptName);

  const GameRead empty = Read("");
  EXPECT_EQ(empty.config.ComPort, 0);
  EXPECT_EQ(empty.config.SysopName, "");
  EXPECT_EQ(empty.door.PageStart, 420);
}

TEST(ReadConfigTest, CtrlZEndsTheFile) {
  const GameRead read = Read(WithLine(5, "Doors\x1a R US BBS"));
  EXPECT_EQ(read.config.SysopName, "Jack Sysop");
  EXPECT_EQ(read.config.BbsName, "Doors");
  EXPECT_EQ(read.config.BbsDirectory, "");
  EXPECT_EQ(read.config.FirstNameLine, 0);
  EXPECT_EQ(read.door.PageStart, 420);
  EXPECT_FALSE(read.config.UseCts);
}

// From an invalid number on, every later line reads as empty text or 0, silently.
TEST(ReadConfigTest, InvalidNumberEmptiesEveryLaterLine) {
  struct Case {
    int line;
    const char* text;
  };
  for (const Case& c : {Case{3, "24OO"}, Case{8, "7th"}, Case{11, "0 x"}, Case{11, "1.5"}}) {
    const GameRead read = Read(WithLine(c.line, c.text));
    const std::string label = std::string("line ") + std::to_string(c.line) + " " + c.text;
    EXPECT_EQ(read.config.ComPort, 1) << label;
    EXPECT_EQ(read.config.TimeUsedLine, 0) << label;
    EXPECT_EQ(read.door.MinutesUsed, 0) << label;
    EXPECT_EQ(read.config.PagingStart, "") << label;
    EXPECT_EQ(read.door.PageStart, 420) << label;
    EXPECT_EQ(read.door.PageHours, 15) << label;
    EXPECT_FALSE(read.config.UseRts) << label;
    EXPECT_FALSE(read.config.UseCts) << label;
    if (c.line < 4) {
      EXPECT_EQ(read.config.DefaultBaud, 0) << label;
      EXPECT_EQ(read.config.SysopName, "") << label;
      EXPECT_EQ(read.config.DropFileName, "") << label;
    } else {
      EXPECT_EQ(read.config.DropFileName, "Dorinfo1.DEF") << label;
    }
  }
}

// Line ends are skipped before a number, so an empty number line takes the next line's
// number and everything after moves up one line.
TEST(ReadConfigTest, EmptyNumberLineTakesTheNextLinesNumber) {
  std::vector<std::string> lines = NewFileLines();
  lines[14] = "";  // line 15
  lines[15] = "1";
  lines.push_back("0");  // a line 18
  const GameRead read = Read(Join(lines));
  EXPECT_TRUE(read.config.UseRts);
  EXPECT_FALSE(read.config.UseCts);  // from line 18, the empty line 17 skipped as a separator
}

TEST(ReadConfigTest, PagingHoursLoseTheirBlanksAndStandWhenNotANumber) {
  struct Case {
    const char* line;
    int16_t hours;
  };
  const Case cases[] = {{" 1 2", 12},        {"24", 24}, {"  24 ", 24}, {"1 2 3", 123},
                        {"12345678", 12345}, {"0", 0},   {"x", 15},     {"", 15},
                        {"1\t2", 15},        {"-3", -3}, {"$10", 16}};
  for (const Case& c : cases) {
    const GameRead read = Read(WithLine(14, c.line));
    EXPECT_EQ(read.door.PageHours, c.hours) << "line 14 \"" << c.line << "\"";
    // A text line: a bad value here fails nothing later.
    EXPECT_TRUE(read.config.UseCts) << "line 14 \"" << c.line << "\"";
  }
}

TEST(ReadConfigTest, HandshakingIsOnForOneInTheLow8Bits) {
  struct Case {
    const char* line;
    bool on;
  };
  for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"2", false}, Case{"257", true},
                        Case{"256", false}, Case{"-1", false}, Case{" 1 ", true}}) {
    EXPECT_EQ(Read(WithLine(15, c.line)).config.UseRts, c.on) << "RTS \"" << c.line << "\"";
    EXPECT_EQ(Read(WithLine(16, c.line)).config.UseCts, c.on) << "CTS \"" << c.line << "\"";
  }
}

TEST(ReadConfigTest, ExemptNameFromLine18OrTheBuiltInOne) {
  struct Case {
    std::vector<std::string> extra;  // lines after line 17
    const char* name;
    bool hasLine;
  };
  const Case cases[] = {
      {{}, kDefaultExemptName, false},
      {{""}, kDefaultExemptName, true},
      {{"Bob Smith"}, "Bob Smith", true},
      {{"Bob Smith", "more"}, "Bob Smith", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = NewFileLines();
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    const GameRead read = Read(Join(lines));
    EXPECT_EQ(read.config.ExemptName, c.name);
    EXPECT_EQ(read.config.HasExemptLine, c.hasLine) << c.name;
  }
  // Sixteen lines without the empty line 17 have no line 18.
  std::vector<std::string> sixteen = NewFileLines();
  sixteen.pop_back();
  EXPECT_EQ(Read(Join(sixteen)).config.ExemptName, kDefaultExemptName);
}

TEST(ReadConfigTest, CallersCharsetFromLine19OrAuto) {
  struct Case {
    std::vector<std::string> extra;  // lines after line 17
    CallerCharset charset;
    bool hasLine;
  };
  const Case cases[] = {
      {{}, CallerCharset::kAuto, false},
      {{"Bob Smith"}, CallerCharset::kAuto, false},
      {{"Bob Smith", "CP437"}, CallerCharset::kCp437, true},
      {{"Bob Smith", "UTF-8"}, CallerCharset::kUtf8, true},
      {{"", " utf8 "}, CallerCharset::kUtf8, true},
      {{"Bob Smith", "cp437", "more"}, CallerCharset::kCp437, true},
      {{"Bob Smith", "AUTO"}, CallerCharset::kAuto, true},
      {{"Bob Smith", ""}, CallerCharset::kAuto, true},
      {{"Bob Smith", "KOI8-R"}, CallerCharset::kAuto, true},
      {{"Bob Smith", "UTF-16"}, CallerCharset::kAuto, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = NewFileLines();
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    const GameRead read = Read(Join(lines));
    const std::string what = c.extra.size() > 1 ? c.extra[1] : "(none)";
    EXPECT_EQ(ParseCallerCharset(read.config.Charset), c.charset) << what;
    EXPECT_EQ(read.config.HasCharsetLine, c.hasLine) << what;
    EXPECT_EQ(read.config.ExemptName,
              c.extra.empty() || c.extra[0].empty() ? std::string(kDefaultExemptName) : c.extra[0])
        << what;
  }
}

// Settings start at line 20, in any order; the last of two lines for one name holds, and
// each line not understood gives one complaint naming its line.
TEST(ReadConfigTest, SettingsFromLine20On) {
  struct Case {
    std::vector<std::string> extra;  // lines after line 17
    bool shell;
    std::vector<std::string> complaints;  // the start of each, in order
  };
  const Case cases[] = {
      {{}, false, {}},
      {{"Bob Smith", "SHELL=ON"}, false, {}},  // line 19 is the character set
      {{"Bob Smith", "AUTO", "SHELL=ON"}, true, {}},
      {{"Bob Smith", "AUTO", "LATER=1", "SHELL=ON"}, true, {"TAVDOR.CFG line 20: unknown"}},
      {{"", "", "SHELL=ON", "", "SHELL=OFF"}, false, {}},
      {{"", "", "SHELL=OFF", "junk", "SHELL=ON", "X=Y"},
       true,
       {"TAVDOR.CFG line 21: not", "TAVDOR.CFG line 23: unknown"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = NewFileLines();
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    const GameRead read = Read(Join(lines));
    const std::string what = Join(c.extra, "|");
    EXPECT_EQ(read.config.Settings.Shell, c.shell) << what;
    ASSERT_EQ(read.config.SettingComplaints.size(), c.complaints.size()) << what;
    for (size_t i = 0; i < c.complaints.size(); ++i) {
      EXPECT_EQ(read.config.SettingComplaints[i].find(c.complaints[i]), 0u)
          << read.config.SettingComplaints[i];
    }
    const size_t settingLines = c.extra.size() > 2 ? c.extra.size() - 2 : 0;
    EXPECT_EQ(read.config.SettingLines.size(), settingLines) << what;
  }
  // A bad number on a fixed line leaves nothing to read after it, settings included.
  std::vector<std::string> lines = NewFileLines();
  lines[1] = "COM1";
  lines.insert(lines.end(), {"", "", "SHELL=ON"});
  EXPECT_FALSE(Read(Join(lines)).config.Settings.Shell);
}

TEST(ParsePagingStartTest, HoursBeforeAmOrPm) {
  struct Case {
    const char* text;
    int16_t minutes;
  };
  const Case cases[] = {
      {"9am", 540},  {"12am", 720}, {"1pm", 780}, {"12pm", 1440}, {"11pm", 1380}, {"1am", 60},
      {"9AM", 540},  {" 9am", 540}, {"9aM", 540}, {"20PM", 280},  {"21pm", 340},  {"0am", 0},
      {"AM", 420},   {"M", 420},    {"", 420},    {"xAM", 420},   {"9 am", 420},  {"0pm", 420},
      {"-3pm", 420}, {"10", 420},   {"9", 420},   {"1PMAM", 420}, {"9amx", 540},  {"999AM", -5596},
  };
  for (const Case& c : cases) {
    int16_t pageStart = 420;
    ParsePagingStart(c.text, pageStart);
    EXPECT_EQ(pageStart, c.minutes) << "\"" << c.text << "\"";
  }
}

// The day's-end correction belongs to a text that passed the test of its first "M", even when
// its hour does not convert.
TEST(ParsePagingStartTest, DaysEndCorrectionOnlyAfterTheMTest) {
  struct Case {
    const char* text;
    int16_t minutes;
  };
  for (const Case& c : {Case{"AM", 2000}, Case{"M", 2000}, Case{"xAM", 360}, Case{"xyz", 2000}}) {
    int16_t pageStart = 2000;
    ParsePagingStart(c.text, pageStart);
    EXPECT_EQ(pageStart, c.minutes) << "\"" << c.text << "\"";
  }
}

class ReadConfigFileTest : public ScratchFolderTest {};

TEST_F(ReadConfigFileTest, MissingFileChangesNothing) {
  Config config;
  config.SysopName = "before";
  DoorSettings door{1, 2, 3, 4};
  EXPECT_FALSE(ReadConfig(config, door));
  EXPECT_EQ(config.SysopName, "before");
  EXPECT_EQ(door.PageStart, 1);
  EXPECT_EQ(door.MinutesUsed, 4);
}

TEST_F(ReadConfigFileTest, FileIsFoundInAnyLetterCase) {
  WriteFile("tavdor.Cfg", WithLine(5, "Lower Case BBS"));
  Config config;
  DoorSettings door;
  ASSERT_TRUE(ReadConfig(config, door));
  EXPECT_EQ(config.BbsName, "Lower Case BBS");
  EXPECT_EQ(door.MinutesUsed, 3);
}

}  // namespace

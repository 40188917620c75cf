// Setup's loading and writing of the configuration file.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "config/config.h"
#include "config/config_test_support.h"
#include "platform/text_file.h"

namespace {

const char kNewFile[] =
    "\r\n1\r\n2400\r\nJack Sysop\r\nDoors R US BBS\r\nC:\\BBS\\Vostle\r\nDorinfo1.DEF\r\n7\r\n8\r\n"
    "5\r\n12 \r\n0 3\r\n9am\r\n12\r\n1\r\n1\r\n\r\n";

Config Loaded(const std::string& bytes) {
  platform::TextReader file(bytes);
  Config config;
  LoadConfig(file, config);
  return config;
}

std::vector<std::string> FolderEntries() {
  std::vector<std::string> names;
  DIR* dir = ::opendir(".");
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConfigFileTextTest, NewFileLayout) { EXPECT_EQ(ConfigFileText(Config{}), kNewFile); }

TEST(ConfigFileTextTest, TimeLinesCarryMinutesOnlyForLineZero) {
  struct Case {
    int16_t line;
    int16_t minutes;
    const char* text;
  };
  for (const Case& c : {Case{12, 0, "12 "}, Case{12, 45, "12 "}, Case{0, 45, "0 45"},
                        Case{0, 0, "0 0"}, Case{99, 3, "99 "}}) {
    Config config;
    config.TimeLimitLine = c.line;
    config.DefaultTimeLimit = c.minutes;
    config.TimeUsedLine = c.line;
    config.DefaultTimeUsed = c.minutes;
    const std::string text = ConfigFileText(config);
    const std::string pair = std::string("\r\n5\r\n") + c.text + "\r\n" + c.text + "\r\n9am\r\n";
    EXPECT_NE(text.find(pair), std::string::npos) << c.line << " " << c.minutes;
  }
}

// Texts are written at most as long as setup's record holds them; line 18 is written back when
// the file had one or when the name is not the built-in one.
TEST(ConfigFileTextTest, TextsAtSetupsLimitsAndLine18WhenItBelongs) {
  Config config;
  config.Reserved = std::string(30, 'r');
  config.SysopName = std::string(40, 's');
  config.DropFileName = "VERYLONGNAME.DEF";
  config.PagingStart = "10pm";
  config.PagingHours = 200;
  config.UseRts = false;
  const std::string text = ConfigFileText(config);
  EXPECT_EQ(text.substr(0, 27), std::string(25, 'r') + "\r\n");
  EXPECT_NE(text.find("\r\n" + std::string(25, 's') + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nVERYLONGNAME.\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n10pm\r\n200\r\n0\r\n1\r\n\r\n"), std::string::npos);
  EXPECT_EQ(text.size() - text.rfind("\r\n1\r\n\r\n"), 7u);  // nothing after line 17

  config.HasExemptLine = true;
  config.ExemptName = "";
  EXPECT_EQ(ConfigFileText(config).substr(text.size()), "\r\n");
  config.HasExemptLine = false;
  config.ExemptName = "Bob Smith";
  EXPECT_EQ(ConfigFileText(config).substr(text.size()), "Bob Smith\r\n");
  // Line 19 needs a line 18 before it: the built-in name when the file had none.
  config.ExemptName = kDefaultExemptName;
  config.Charset = "UTF-8";
  EXPECT_EQ(ConfigFileText(config).substr(text.size()),
            std::string(kDefaultExemptName) + "\r\nUTF-8\r\n");
  config.Charset = "";
  config.HasCharsetLine = true;
  EXPECT_EQ(ConfigFileText(config).substr(text.size()),
            std::string(kDefaultExemptName) + "\r\n\r\n");
}

TEST(LoadConfigTest, TextsAreCutToSetupsLimits) {
  std::string file = kNewFile;
  const std::string forty = "Sysop With A Name Of Exactly Forty Chars";
  file.replace(file.find("Jack Sysop"), 10, forty);
  file.replace(file.find("9am"), 3, "12pm!");
  const Config config = Loaded(file);
  EXPECT_EQ(config.SysopName, forty.substr(0, 25));
  EXPECT_EQ(config.PagingStart, "12pm");
  EXPECT_EQ(config.PagingHours, 12);
}

TEST(LoadConfigTest, TimeLinesAndTheirDefaultMinutes) {
  std::string file = kNewFile;
  file.replace(file.find("12 \r\n0 3"), 8, "0 45\r\n20 7");
  const Config config = Loaded(file);
  EXPECT_EQ(config.TimeLimitLine, 0);
  EXPECT_EQ(config.DefaultTimeLimit, 45);
  EXPECT_EQ(config.TimeUsedLine, 20);
  EXPECT_EQ(config.DefaultTimeUsed, 3);  // the new-file value, not the 7 after the line number
  EXPECT_NE(ConfigFileText(config).find("\r\n0 45\r\n20 \r\n"), std::string::npos);
}

TEST(LoadConfigTest, PagingHoursAreAn8BitValue) {
  std::string file = kNewFile;
  file.replace(file.find("9am\r\n12"), 7, "9am\r\n300");
  const Config config = Loaded(file);
  EXPECT_EQ(config.PagingHours, 44);
  EXPECT_TRUE(config.UseRts);
}

// A bad number: the lines before it keep their values, every later one reads empty or 0.
TEST(LoadConfigTest, InvalidNumberEmptiesEveryLaterLine) {
  const Config config = Loaded("kept\r\nCOM1\r\n2400\r\nJack Sysop\r\n");
  EXPECT_EQ(config.Reserved, "kept");
  EXPECT_EQ(config.ComPort, 0);
  EXPECT_EQ(config.DefaultBaud, 0);
  EXPECT_EQ(config.SysopName, "");
  EXPECT_EQ(config.DropFileName, "");
  EXPECT_EQ(config.TimeLimitLine, 0);
  EXPECT_EQ(config.DefaultTimeLimit, 0);
  EXPECT_EQ(config.PagingStart, "");
  EXPECT_EQ(config.PagingHours, 0);
  EXPECT_FALSE(config.UseRts);
  EXPECT_EQ(config.ExemptName, kDefaultExemptName);
  EXPECT_FALSE(config.HasExemptLine);
}

// Lines 1, 18 and 19 are not edited by setup; what was there is written back byte for byte.
TEST(LoadConfigTest, LoadThenWriteKeepsTheFileAsItWas) {
  std::string withReserved = kNewFile;
  withReserved.replace(0, 0, "Reserved text");
  for (const std::string& file :
       {std::string(kNewFile), withReserved, std::string(kNewFile) + "Bob Smith\r\n",
        std::string(kNewFile) + kDefaultExemptName + "\r\n", std::string(kNewFile) + "\r\n",
        withReserved + "  Two  Blanks \r\n", std::string(kNewFile) + "Bob Smith\r\nutf-8\r\n",
        std::string(kNewFile) + "\r\n CP437\r\n", std::string(kNewFile) + "\r\n\r\n"}) {
    EXPECT_EQ(ConfigFileText(Loaded(file)), file);
  }
}

// A line setup did not edit is saved exactly as it stood: longer than setup's field, a number
// written with blanks, lines after the ones setup knows.
TEST(LoadConfigTest, LinesNotEditedAreSavedAsTheyStood) {
  const std::string folder = "/home/bbs/mystic/temp/node1/" + std::string(92, 'f');
  ASSERT_EQ(folder.size(), 120u);
  const std::string file = std::string("Reserved\r\n  2\r\n2400\r\n") +
                           "A Sysop Name Longer Than The Field Holds\r\nDoors R US BBS\r\n" +
                           folder +
                           "\r\nDOOR32.SYS\r\n6\r\n6\r\n3\r\n9\r\n0 0\r\n9am\r\n12\r\n1\r\n1\r\n" +
                           "\r\nBob Smith\r\na line 19\r\n";
  platform::TextReader reader(file);
  Config config;
  LoadConfig(reader, config);
  EXPECT_EQ(config.BbsDirectory, folder);  // setup holds the whole folder too
  const ConfigSource source = SourceOf(file, config);
  EXPECT_EQ(ConfigFileText(config, &source), file);

  // An edited line is written anew; the others stay as they stood.
  Config edited = config;
  edited.ComPort = 3;
  edited.SysopName = "Jack Sysop";
  std::string expected = file;
  expected.replace(expected.find("  2\r\n"), 3, "3");
  expected.replace(expected.find("A Sysop Name Longer Than The Field Holds"), 40, "Jack Sysop");
  EXPECT_EQ(ConfigFileText(edited, &source), expected);
  // A value edited back to the one read is the line as it stood.
  edited.ComPort = 2;
  expected.replace(expected.find("\r\n3\r\n"), 5, "\r\n  2\r\n");
  EXPECT_EQ(ConfigFileText(edited, &source), expected);
}

// Whatever is kept must read back as what setup holds. In a file whose reading went astray (a
// bad number empties every later line) an edit makes the kept lines read differently: the file
// is then written from the values.
TEST(LoadConfigTest, KeptLinesAlwaysReadBackAsWhatSetupHolds) {
  const std::string file = "kept\r\nCOM1\r\n2400\r\nname\r\n\r\n\r\n\r\n7\r\n";
  platform::TextReader reader(file);
  Config config;
  LoadConfig(reader, config);
  const ConfigSource source = SourceOf(file, config);
  const std::string unchanged = ConfigFileText(config, &source);
  EXPECT_EQ(unchanged.substr(0, file.size()), file);  // the same bad number, the same reading
  EXPECT_EQ(Loaded(unchanged), config);

  Config edited = config;
  edited.ComPort = 2;  // line 3 would now be read, and would no longer read as 0
  EXPECT_EQ(ConfigFileText(edited, &source), ConfigFileText(edited));
  EXPECT_EQ(Loaded(ConfigFileText(edited, &source)), edited);
}

// Settings setup does not know (or the door does not) are saved as they stood, in their order,
// whether or not setup saves from the loaded source, and when other lines are edited.
TEST(LoadConfigTest, SettingsAreKeptAsTheyStood) {
  const std::string settings = std::string("SHELL=ON\r\nLATER = something\r\n\r\n; a note\r\n") +
                               "LONG=" + std::string(3000, 'p') + "\r\nnot a setting\r\n";
  const std::string file = std::string(kNewFile) + "Bob\r\nCP437\r\n" + settings;
  platform::TextReader reader(file);
  Config config;
  LoadConfig(reader, config);
  EXPECT_TRUE(config.Settings.Shell);
  const ConfigSource source = SourceOf(file, config);
  EXPECT_EQ(ConfigFileText(config, &source), file);
  EXPECT_EQ(ConfigFileText(config), file);

  Config edited = config;
  edited.BbsName = "Other BBS";
  edited.ExemptName = "Zed Quarrow";
  std::string expected = file;
  expected.replace(expected.find("Doors R US BBS"), 14, "Other BBS");
  expected.replace(expected.find("Bob\r\n"), 3, "Zed Quarrow");
  for (const ConfigSource* from : {&source, static_cast<const ConfigSource*>(nullptr)}) {
    const std::string saved = ConfigFileText(edited, from);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(Loaded(saved), edited);
  }
}

class SetupConfigFileTest : public ScratchFolderTest {};

TEST_F(SetupConfigFileTest, SavingWithTheLoadedSourceKeepsTheFile) {
  const std::string file = std::string(kNewFile).replace(
      std::string(kNewFile).find("C:\\BBS\\Vostle"), 13, "/srv/bbs/" + std::string(200, 'n'));
  WriteFile("tavdor.cfg", file);
  Config config;
  ConfigSource source;
  ASSERT_TRUE(LoadConfig(config, &source));
  ASSERT_TRUE(SaveConfig(config, &source));
  EXPECT_EQ(FileBytes("tavdor.cfg"), file);
}

TEST_F(SetupConfigFileTest, NoFileGivesTheNewFileValues) {
  Config config;
  config.BbsName = "edited";
  config.ExemptName = "someone";
  EXPECT_TRUE(LoadConfig(config));
  EXPECT_EQ(config, Config{});
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(SetupConfigFileTest, SaveCreatesTheFileAsTavdorCfg) {
  ASSERT_TRUE(SaveConfig(Config{}));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"TAVDOR.CFG"});
  EXPECT_EQ(FileBytes("TAVDOR.CFG"), kNewFile);
}

// An existing file in another letter case is read, then truncated and rewritten in place.
TEST_F(SetupConfigFileTest, ExistingFileKeepsItsName) {
  std::string file = kNewFile;
  file.replace(file.find("Doors R US BBS"), 14, "Other BBS");
  WriteFile("tavdor.cfg", file + "Bob\r\nAUTO\r\n" + std::string(500, 'x'));
  Config config;
  ASSERT_TRUE(LoadConfig(config));
  EXPECT_EQ(config.BbsName, "Other BBS");
  EXPECT_EQ(config.ExemptName, "Bob");
  config.ComPort = 3;
  ASSERT_TRUE(SaveConfig(config));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"tavdor.cfg"});
  // The lines after 19 are settings, written back as they stood.
  std::string expected = file + "Bob\r\nAUTO\r\n" + std::string(500, 'x') + "\r\n";
  expected.replace(expected.find("\r\n1\r\n"), 5, "\r\n3\r\n");
  EXPECT_EQ(FileBytes("tavdor.cfg"), expected);
}

// A name that the folder search finds but that cannot be opened as a file.
TEST_F(SetupConfigFileTest, FileThatCannotBeOpenedOrWritten) {
  ASSERT_EQ(::mkdir("TAVDOR.CFG", 0755), 0);
  Config config;
  EXPECT_FALSE(LoadConfig(config));
  EXPECT_FALSE(SaveConfig(Config{}));
  DoorSettings door;
  EXPECT_FALSE(ReadConfig(config, door));
}

// What setup writes, the game reads back as setup held it.
TEST_F(SetupConfigFileTest, GameReadsWhatSetupWrote) {
  Config config;
  config.ComPort = 2;
  config.DefaultBaud = 115200;
  config.SysopName = "Zed Sysop";
  config.BbsName = "The Board";
  config.BbsDirectory = "/srv/bbs";
  config.DropFileName = "CHAIN.TXT";
  config.FirstNameLine = 2;
  config.LastNameLine = 2;
  config.BaudLine = 20;
  config.TimeLimitLine = 0;
  config.DefaultTimeLimit = 45;
  config.TimeUsedLine = 0;
  config.DefaultTimeUsed = 7;
  config.PagingStart = "12pm";
  config.PagingHours = 3;
  config.UseRts = false;
  config.UseCts = true;
  ASSERT_TRUE(SaveConfig(config));

  Config game;
  DoorSettings door;
  ASSERT_TRUE(ReadConfig(game, door));
  EXPECT_EQ(game, config);
  EXPECT_EQ(door.TimeLimit, 45);
  EXPECT_EQ(door.MinutesUsed, 7);
  EXPECT_EQ(door.PageStart, 1440);
  EXPECT_EQ(door.PageHours, 3);

  Config setup;
  ASSERT_TRUE(LoadConfig(setup));
  EXPECT_EQ(setup, config);
}

}  // namespace

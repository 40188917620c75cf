// The built setup program on a sysop's terminal: it installs the distribution's files into a
// new folder, edits the installed configuration with keys and mouse clicks, saves it and
// quits, leaving the terminal as it found it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;

// An xterm press and release of the left button on a cell, in the SGR report form.
std::string Click(int column, int row) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class SetupE2eTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string source;

  void SetUp() override {
    // The distribution's files as the build makes them, copied so that the test changes nothing
    // there.
    source = folder / "play";
    fs::create_directory(source);
    for (const auto& entry : fs::directory_iterator(DIST_DIR)) {
      if (entry.is_regular_file()) {
        fs::copy_file(entry.path(), source + "/" + entry.path().filename().string());
      }
    }
    ASSERT_TRUE(fs::exists(source + "/setup"));
  }

  // The message box on the screen: its text row, trimmed; empty when there is none.
  static std::string BoxText(e2e::TerminalScreen& screen) {
    if (screen.RowText(10, 33, 48) != " Press [Enter]..") return "";
    std::string text = screen.RowText(8, 26, 54);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // Answers message boxes with Enter, one at a time, until the one with the last text.
  static std::vector<std::string> AnswerBoxesUntil(e2e::PtyProgram& program,
                                                   const std::string& last) {
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
      std::string text;
      if (!program.WaitFor([&] { return !(text = BoxText(program.Screen())).empty(); }, kWaitMs)) {
        break;
      }
      seen.push_back(text);
      program.Send("\r");
      // The box must be gone (or another one up) before the next key, which it would eat.
      program.WaitFor([&] { return BoxText(program.Screen()) != text; }, kWaitMs);
      if (text == last) break;
    }
    return seen;
  }
};

TEST_F(SetupE2eTest, InstallThenEditTheInstalledFileWithKeysAndMouse) {
  e2e::ProgramOptions options;
  options.path = source + "/setup";
  options.workingDirectory = folder.Path();
  options.environment = {{"TERM", "xterm"}};
  e2e::PtyProgram program(options);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitForText("BBS Door Setup Program  Version 1.0", kWaitMs));
  EXPECT_TRUE(program.Screen().Contains(" Configuration    "));
  // The menu's hot letter opens the installer at once; the source field shows the folder
  // of the program.
  program.Send("i");
  ASSERT_TRUE(program.WaitForText("Tavlux  Door Installation", kWaitMs));
  EXPECT_EQ(program.Screen().RowText(10, 17, 16 + static_cast<int>(source.size())), source);
  const std::string target = folder / "door";
  program.Send("\r");
  program.Pump(200);
  program.Send(target + "\r");
  const auto boxes = AnswerBoxesUntil(program, "Select Configuration Next");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "Installation Begins");
  EXPECT_EQ(boxes.back(), "Select Configuration Next");
  for (const char* name : {"TAVDOR.CFG", "ANSI.EMU", "setup", "TAVDOR.DOC", "TAVCFG.DOC"}) {
    EXPECT_EQ(TempFolder::Read(target + "/" + name), TempFolder::Read(source + "/" + name)) << name;
  }
  struct stat st;
  ASSERT_EQ(::stat((target + "/setup").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);

  // The editor now works on the installed file. Two clicks on the BBS name edit it.
  ASSERT_TRUE(program.WaitForText(" Configuration    ", kWaitMs));
  program.Send("c");
  ASSERT_TRUE(program.WaitForText("Tavlux  Door Configuration", kWaitMs));
  ASSERT_TRUE(program.WaitForText("  BBS Name  ", kWaitMs));
  program.Send(Click(12, 8));
  program.Pump(300);
  program.Send(Click(12, 8));
  ASSERT_TRUE(
      program.WaitFor([&] { return program.Screen().ColoursAt(43, 8).background == 5; }, kWaitMs))
      << program.Screen().Text();
  program.Send("Night Owl BBS\r");
  ASSERT_TRUE(program.WaitFor(
      [&] {
        return program.Screen().RowText(8, 44, 56) == "Night Owl BBS" &&
               program.Screen().ColoursAt(44, 8).background == 1;
      },
      kWaitMs));
  // Item 2 stepped with the keyboard: Down to it, Enter, Space for the next speed, Enter.
  program.Send("\x1b[A\x1b[A\r");
  program.Pump(300);
  program.Send(" \r");
  program.Pump(300);
  // A click highlights "Exit And Save Data", a second one saves and leaves.
  program.Send(Click(12, 21));
  program.Pump(300);
  program.Send(Click(12, 21));
  ASSERT_TRUE(program.WaitFor(
      [&] { return !program.Screen().Contains("Tavlux  Door Configuration"); }, kWaitMs));
  program.Send("q");
  ASSERT_TRUE(program.WaitForExit(kWaitMs));
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_TRUE(program.Screen().Contains(" BBS Door Setup Program. "));
  EXPECT_TRUE(program.Screen().Contains(" Exit..... "));

  const auto shipped = Lines(source + "/TAVDOR.CFG");
  const auto saved = Lines(target + "/TAVDOR.CFG");
  ASSERT_GE(shipped.size(), 17u);
  ASSERT_EQ(saved.size(), shipped.size());
  EXPECT_EQ(saved[4], "Night Owl BBS");
  const std::vector<std::string> speeds = {"1200",  "2400",  "4800",  "9600",  "14400",
                                           "19200", "38400", "57600", "115200"};
  const auto at = std::find(speeds.begin(), speeds.end(), shipped[2]);
  const std::string next = at == speeds.end() || at + 1 == speeds.end() ? "1200" : *(at + 1);
  EXPECT_EQ(saved[2], next);
  for (size_t i = 0; i < saved.size(); ++i) {
    if (i != 2 && i != 4) {
      EXPECT_EQ(saved[i], shipped[i]) << "line " << i + 1;
    }
  }
  EXPECT_EQ(Lines(source + "/TAVDOR.CFG"), shipped);  // the source stays as it was
}

// Installing again into a configured door folder (an upgrade): the sysop's TAVDOR.CFG is kept,
// the other five files are the new ones; a key typed at once after the last message box acts.
TEST_F(SetupE2eTest, AnUpgradeKeepsTheConfigurationAndTheFirstKeyAfterTheBoxesActs) {
  const std::string target = folder / "door";
  fs::create_directory(target);
  std::string configured = TempFolder::Read(source + "/TAVDOR.CFG");
  const std::string sysop = Lines(source + "/TAVDOR.CFG")[3];
  configured.replace(configured.find(sysop), sysop.size(), "Upgrading Sysop");
  TempFolder::Write(target + "/TAVDOR.CFG", configured);
  for (const char* name : {"TAVDOR", "ANSI.EMU", "setup", "TAVDOR.DOC", "TAVCFG.DOC"}) {
    TempFolder::Write(target + "/" + name, "an older version");
  }
  e2e::ProgramOptions options;
  options.path = source + "/setup";
  options.workingDirectory = folder.Path();
  e2e::PtyProgram program(options);
  ASSERT_TRUE(program.WaitForText(" Configuration    ", kWaitMs));
  program.Send("i");
  ASSERT_TRUE(program.WaitForText("Tavlux  Door Installation", kWaitMs));
  program.Send("\r");
  program.Pump(200);
  program.Send(target + "\r");
  const auto boxes = AnswerBoxesUntil(program, "Installation Complete");
  EXPECT_EQ(boxes, (std::vector<std::string>{"Installation Begins", "Existing TAVDOR.CFG Kept",
                                             "Installation Complete"}));
  ASSERT_TRUE(program.WaitFor(
      [&] { return BoxText(program.Screen()) == "Select Configuration Next"; }, kWaitMs));
  program.Send("\rc");  // Enter closes the box, "c" opens the configuration at once
  ASSERT_TRUE(program.WaitForText("Tavlux  Door Configuration", kWaitMs))
      << program.Screen().Text();
  ASSERT_TRUE(program.WaitForText("Upgrading Sysop", kWaitMs)) << "the kept file is the one edited";
  program.Send("\x1b");
  ASSERT_TRUE(program.WaitFor(
      [&] { return !program.Screen().Contains("Tavlux  Door Configuration"); }, kWaitMs));
  program.Send("q");
  ASSERT_TRUE(program.WaitForExit(kWaitMs));
  EXPECT_EQ(TempFolder::Read(target + "/TAVDOR.CFG"), configured);
  for (const char* name : {"TAVDOR", "ANSI.EMU", "setup", "TAVDOR.DOC", "TAVCFG.DOC"}) {
    EXPECT_EQ(TempFolder::Read(target + "/" + name), TempFolder::Read(source + "/" + name)) << name;
  }
}

// A node's folder longer than the editor's field, and other lines written by hand: opened and
// saved without an edit, the file stays byte for byte as it was.
TEST_F(SetupE2eTest, SavingAFileWithALongFolderLineChangesNothing) {
  const std::string node = "/home/bbs/mystic/temp/node1/" + std::string(60, 'n') + "/dropfiles";
  const std::string file =
      std::string("\r\n  1\r\n38400\r\nA Sysop Name Longer Than Its Field\r\n") +
      "Harbour Lights BBS\r\n" + node + "\r\nDOOR32.SYS\r\n6\r\n6\r\n3\r\n9\r\n" +
      "0 0\r\n9am\r\n12\r\n1\r\n1\r\n\r\n";
  ASSERT_GT(node.size(), 34u);  // longer than the whole value area
  TempFolder::Write(folder / "TAVDOR.CFG", file);
  e2e::ProgramOptions options;
  options.path = source + "/setup";
  options.workingDirectory = folder.Path();
  e2e::PtyProgram program(options);
  ASSERT_TRUE(program.WaitForText(" Configuration    ", kWaitMs));
  program.Send("c");
  ASSERT_TRUE(program.WaitForText("  Exit And Save Data ", kWaitMs)) << program.Screen().Text();
  // The folder's start in the value area, nothing of it beyond.
  ASSERT_TRUE(program.WaitFor(
      [&] { return program.Screen().RowText(9, 44, 76) == node.substr(0, 33); }, kWaitMs))
      << program.Screen().Text();
  EXPECT_EQ(program.Screen().RowText(10, 44, 53), "DOOR32.SYS");
  program.Send(Click(12, 21));
  program.Pump(300);
  program.Send(Click(12, 21));
  ASSERT_TRUE(program.WaitFor(
      [&] { return !program.Screen().Contains("Tavlux  Door Configuration"); }, kWaitMs));
  program.Send("q");
  ASSERT_TRUE(program.WaitForExit(kWaitMs));
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_EQ(TempFolder::Read(folder / "TAVDOR.CFG"), file);
}

TEST_F(SetupE2eTest, EscapeQuitsAndTheTerminalIsRestored) {
  e2e::ProgramOptions options;
  options.path = source + "/setup";
  options.workingDirectory = folder.Path();
  e2e::PtyProgram program(options);
  ASSERT_TRUE(program.WaitForText("BBS Door Setup Program  Version 1.0", kWaitMs));
  EXPECT_FALSE(e2e::CookedModes(program.Modes()));  // raw while it runs
  program.Send("\x1b");
  ASSERT_TRUE(program.WaitForExit(kWaitMs));
  EXPECT_EQ(program.ExitCode(), 0);
  EXPECT_TRUE(e2e::CookedModes(program.Modes()));
  EXPECT_FALSE(fs::exists(folder / "TAVDOR.CFG"));  // nothing was written
}

}  // namespace

#include "game/shell/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "config/config.h"
#include "door/ansi_emulation.h"
#include "platform/fake_platform.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;

// Each run in a fresh folder holding, unless a test removes them, a new-file configuration
// and the shipped emulation file.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = scratch_.Path();
    ASSERT_TRUE(SaveConfig(config));
    const EmulationRecord record = AnsiEmulation();
    std::ofstream(folder_ / "ANSI.EMU", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.bytes.data()), EmulationRecord::kSize);
  }
  int Run(std::vector<std::string> args) { return RunTavdor(fake.platform, args); }
  // The whole screen as text, rows joined by newlines, for finding the texts written.
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += fake.RowText(row) + "\n";
    return text;
  }
  bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }

  Config config;
  platform::FakePlatform fake;
  TempFolder scratch_;
  fs::path folder_;
};

TEST_F(Startup, LocalRunEndsWithTheGoodbyeToDos) {
  fake.keyboard.Type("Q");
  EXPECT_EQ(Run({"jOHN", "smith", "ignored"}), 0);
  EXPECT_NE(fake.RowText(22).find(" Returning to DOS"), std::string::npos) << Screen();
  EXPECT_EQ(fake.RowText(25, 1, 13), " John Smith \xb3");
  EXPECT_NE(fake.RowText(25).find("Time:60"), std::string::npos);
  EXPECT_NE(fake.RowText(25).find("Local"), std::string::npos);
}

TEST_F(Startup, MissingConfigurationEndsWithItsMessage) {
  fs::remove(folder_ / "TAVDOR.CFG");
  EXPECT_EQ(Run({"John"}), 1);
  EXPECT_TRUE(Shows(" No Config file ...\"TAVDOR.CFG\"... Execution Halted ")) << Screen();
}

TEST_F(Startup, MissingEmulationIsAFailedRun) {
  fs::remove(folder_ / "ANSI.EMU");
  EXPECT_EQ(Run({"John"}), 1);
  EXPECT_TRUE(Shows(" Unable to Load \"ANSI.EMU\"...")) << Screen();
  EXPECT_FALSE(Shows("Returning to"));
}

TEST_F(Startup, MissingDropFileEndsWithItsMessage) {
  config.BbsDirectory = ".  ";
  config.DropFileName = "DORINFO1.DEF";
  ASSERT_TRUE(SaveConfig(config));
  EXPECT_EQ(Run({}), 1);
  EXPECT_TRUE(Shows(" No USER file ")) << Screen();
  EXPECT_TRUE(Shows(" To Run Local type \"TAVDOR Your Name\" "));
}

TEST_F(Startup, RemoteRunWithoutAPortEndsWithoutCarrier) {
  config.BbsDirectory = ".";
  config.DropFileName = "DORINFO1.DEF";
  ASSERT_TRUE(SaveConfig(config));
  std::ofstream(folder_ / "DORINFO1.DEF") << "BBS\r\nSYSOP\r\n\r\nCOM1\r\n2400 BAUD\r\n0\r\nJOHN\r\n"
                                             "SMITH\r\nCITY\r\n1\r\n30\r\n45\r\n";
  EXPECT_EQ(Run({}), 0);
  const std::string screen = Screen();
  EXPECT_TRUE(Shows(" Unable to Open Port")) << screen;
  EXPECT_TRUE(Shows(" To Run Local type \"TAVDOR Your Name\" "));
  EXPECT_TRUE(Shows(" No Carrier Detected "));
  EXPECT_FALSE(Shows("Returning to"));
}

TEST_F(Startup, LocalLogonInTheDropFileNamesDosAtTheGoodbye) {
  config.BbsDirectory = ".";
  config.DropFileName = "DORINFO1.DEF";
  config.TimeLimitLine = 0;
  config.DefaultTimeLimit = 45;
  ASSERT_TRUE(SaveConfig(config));
  std::ofstream(folder_ / "dorinfo1.def") << "BBS\r\nSYSOP\r\n\r\nCOM0\r\n2400 BAUD\r\n0\r\nJOHN\r\n"
                                             "SMITH\r\n";
  fake.keyboard.Type("Q");
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(fake.RowText(22).find(" Returning to DOS"), std::string::npos) << Screen();
  // 45 minutes from the configuration, less the 3 it says the caller had used already.
  EXPECT_NE(fake.RowText(25).find("Time:42"), std::string::npos) << fake.RowText(25);
  EXPECT_FALSE(Shows(" Unable to Open Port"));
}

// Only a run started from the command line says the local terminal is the sysop's; every run
// started for a caller, however it ends, leaves that to the line's binding (a caller at the
// terminal must not get the sysop's screen and keys).
TEST_F(Startup, OnlyALocalRunClaimsTheTerminalForTheSysop) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* dropFile;  // nullptr: none written
    bool removeConfig;
    std::vector<std::string> told;
  };
  const char* dorinfo = "BBS\r\nSYSOP\r\n\r\nCOM1\r\n2400 BAUD\r\n0\r\nJOHN\r\nSMITH\r\n";
  const char* localLogon = "BBS\r\nSYSOP\r\n\r\nCOM1\r\n2400 BAUD\r\n0\r\nJOHN\r\nCOM0 SMITH\r\n";
  for (const Case& c : {
           Case{"local run", {"John"}, nullptr, false, {"sysop", "settled 3"}},
           Case{"local run, no configuration", {"John"}, nullptr, true, {"sysop", "settled 1"}},
           Case{"caller", {}, dorinfo, false, {"settled 3"}},
           Case{"caller, no drop file", {}, nullptr, false, {"settled 3"}},
           Case{"caller, no configuration", {}, nullptr, true, {"settled 1"}},
           Case{"local logon in the drop file", {}, localLogon, false, {"settled 3"}},
       }) {
    SCOPED_TRACE(c.name);
    platform::FakePlatform run;
    config.BbsDirectory = ".";
    config.DropFileName = "DORINFO1.DEF";
    config.ComPort = 3;
    ASSERT_TRUE(SaveConfig(config));
    fs::remove(folder_ / "DORINFO1.DEF");
    if (c.dropFile != nullptr) std::ofstream(folder_ / "DORINFO1.DEF") << c.dropFile;
    if (c.removeConfig) fs::remove(folder_ / "TAVDOR.CFG");
    run.keyboard.Type("Q");
    RunTavdor(run.platform, c.args);
    EXPECT_EQ(run.lines.terminal, c.told);
  }
}

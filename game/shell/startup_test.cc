#include "game/shell/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "config/config.h"
#include "door/ansi_emulation.h"
#include "door/scheduled_keys_test_support.h"
#include "platform/fake_platform.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;

void WriteEmulation(const fs::path& folder) {
  const EmulationRecord record = AnsiEmulation();
  std::ofstream(folder / "ANSI.EMU", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.bytes.data()), EmulationRecord::kSize);
}

// Each run in a fresh folder holding, unless a test removes them, a new-file configuration
// and the shipped emulation file.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = scratch_.Path();
    ASSERT_TRUE(SaveConfig(config));
    WriteEmulation(folder_);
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
  std::ofstream(folder_ / "DORINFO1.DEF")
      << "BBS\r\nSYSOP\r\n\r\nCOM1\r\n2400 BAUD\r\n0\r\nJOHN\r\n"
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
  std::ofstream(folder_ / "dorinfo1.def")
      << "BBS\r\nSYSOP\r\n\r\nCOM0\r\n2400 BAUD\r\n0\r\nJOHN\r\n"
         "SMITH\r\n";
  fake.keyboard.Type("Q");
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(fake.RowText(22).find(" Returning to DOS"), std::string::npos) << Screen();
  // 45 minutes from the configuration, less the 3 it says the caller had used already.
  EXPECT_NE(fake.RowText(25).find("Time:42"), std::string::npos) << fake.RowText(25);
  EXPECT_FALSE(Shows(" Unable to Open Port"));
}

// A remote call on COM1 of the simulated serial hardware, in a fresh folder with a drop file,
// whose caller's terminal answers the door's cursor position request as the test says (or
// not at all), then the ANSI question with "y" and the menu with "q".
struct RemoteCall {
  RemoteCall(const std::string& line19, const std::string& answer) {
    Config config;
    config.BbsDirectory = ".";
    config.DropFileName = "DORINFO1.DEF";
    config.Charset = line19;
    EXPECT_TRUE(SaveConfig(config));
    WriteEmulation(folder.Path());
    std::ofstream(folder / "DORINFO1.DEF") << "BBS\r\nSYSOP\r\n\r\nCOM1\r\n2400 BAUD\r\n0\r\n"
                                              "JOHN\r\nSMITH\r\nCITY\r\n1\r\n30\r\n45\r\n";
    Line().onPoll = [this, answer] {
      if (!answer.empty()) respond_(position_, "\x1b[6n", answer);
      respond_(ansi_, "(Y/n)", "y");
      respond_(menu_, "Selection? =>", "q");
    };
  }
  int Run() { return RunTavdor(platform, {}); }
  platform::FakeLine& Line() { return serial.Line(1); }
  bool Sent(std::string_view text) { return Line().sent.find(text) != std::string::npos; }

  TempFolder folder;
  platform::FakePlatform fake;
  platform::FakeSerial serial;
  LineServicingClock clock{fake.clock, serial.hardware};
  LineServicingIdle idle{fake.idle, serial.hardware};
  platform::Platform platform{fake.video,   fake.console,    fake.keyboard,  clock,
                              fake.speaker, fake.random,     idle,           fake.child,
                              fake.mouse,   serial.hardware, fake.exitChain, fake.system};
  // Each prompt is answered once, a moment after the caller was sent it.
  struct Answer {
    int64_t seenAt = -1;
    bool done = false;
  };
  Answer position_, ansi_, menu_;
  void respond_(Answer& a, std::string_view prompt, const std::string& key) {
    if (a.done || Line().sent.find(prompt) == std::string::npos) return;
    if (a.seenAt < 0) a.seenAt = fake.clock.SteadyMs();
    if (fake.clock.SteadyMs() < a.seenAt + 100) return;
    Line().Type(key);
    a.done = true;
  }
  bool Answered() const { return ansi_.done && menu_.done; }
};

// Before the ANSI question the caller's terminal is asked whether it shows UTF-8, unless line
// 19 says; the answer (or a second without one) decides how everything after is sent. The
// sysop's screen is the same either way, and the answer is never taken as a key.
TEST(RemoteStartup, TheCallersTerminalIsAskedUnlessTheConfigurationSays) {
  struct Case {
    const char* what;
    std::string line19, answer;
    bool asked, utf8;
  } cases[] = {
      {"no line 19, a UTF-8 terminal", "", "\x1b[1;2R", true, true},
      {"AUTO, a code page 437 terminal", "AUTO", "\x1b[1;3R", true, false},
      {"AUTO, a terminal that never answers", "auto", "", true, false},
      {"CP437 whatever the terminal", "CP437", "\x1b[1;2R", false, false},
      {"UTF-8 whatever the terminal", "UTF-8", "\x1b[1;3R", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteCall call(c.line19, c.answer);
    EXPECT_EQ(call.Run(), 0);
    EXPECT_EQ(call.Line().sent.rfind("\r\xc3\xa9\x1b[6n", 0) == 0, c.asked);
    EXPECT_TRUE(call.Answered()) << "the call went through the question and the menu";
    EXPECT_EQ(call.Sent("╥─┐"), c.utf8) << "the banner's first letter in UTF-8";
    EXPECT_EQ(call.Sent("\xd2\xc4\xbf"), !c.utf8) << "the banner's first letter in CP437";
    EXPECT_NE(call.fake.RowText(1).find("\xd2\xc4\xbf"), std::string::npos) << "the sysop's screen";
    EXPECT_TRUE(call.Sent(" Returning to Doors R US BBS"));
  }
}

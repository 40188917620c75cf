#include "game/shell/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "config/config.h"
#include "door/ansi_emulation.h"
#include "door/scheduled_keys_test_support.h"
#include "game/shell/command_line.h"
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

// The sysop's F4 starts a shell only with SHELL=ON from line 20 of the configuration; a line
// the door does not understand is one line in the log, and the run goes on.
TEST_F(Startup, TheShellFollowsTheSettingAndUnknownSettingsAreLogged) {
  struct Case {
    std::vector<std::string> settings;
    int shells;
    std::vector<std::string> reports;
  };
  for (const Case& c : {
           Case{{}, 0, {}},
           Case{{"SHELL=ON"}, 1, {}},
           Case{{"SHELL=OFF"}, 0, {}},
           Case{{"SHEL=ON", "SHELL=ON"},
                1,
                {"TAVDOR: TAVDOR.CFG line 20: unknown setting SHEL, ignored"}},
           Case{{"SHELL=yes"}, 0, {"TAVDOR: TAVDOR.CFG line 20: SHELL takes ON or OFF, ignored"}},
       }) {
    Config withSettings = config;
    withSettings.SettingLines = c.settings;
    ASSERT_TRUE(SaveConfig(withSettings));
    platform::FakePlatform run;
    run.keyboard.Extended(platform::scan::kF4);
    run.keyboard.Type("Q");
    EXPECT_EQ(RunTavdor(run.platform, {"John"}), 0);
    const std::string what = c.settings.empty() ? "(none)" : c.settings[0];
    EXPECT_EQ(run.child.runs, c.shells) << what;
    EXPECT_EQ(run.errors.reports, c.reports) << what;
  }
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

TEST_F(Startup, AnUnknownOptionOrAMissingValueGivesTheUsage) {
  // A monitor's -W with a caller's name or a drop file is no call either.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-x"},
                                               {"-D"},
                                               {"John", "-Smith"},
                                               {"-D", "-x"},
                                               {"-W", "Jane"},
                                               {"-W", "2", "-D", "drop"}}) {
    platform::FakePlatform fresh;
    EXPECT_EQ(RunTavdor(fresh.platform, args), 1) << args[0];
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += fresh.RowText(row) + "\n";
    EXPECT_NE(
        screen.find(" Usage: TAVDOR [-D DROPFILE|FOLDER] [-W [N]] [-S]  or  TAVDOR FIRST LAST "),
        std::string::npos)
        << screen;
    EXPECT_EQ(fresh.errors.reports,
              std::vector<std::string>{
                  "Usage: TAVDOR [-D DROPFILE|FOLDER] [-W [N]] [-S]  or  TAVDOR FIRST LAST"});
  }
}

// Each way the door ends at start-up is one line in the BBS's log.
TEST_F(Startup, EveryStartUpFailureIsReportedInOneLine) {
  const std::string here = fs::current_path().string();
  struct Case {
    const char* what;
    std::function<void(Config&)> prepare;
    std::vector<std::string> args;
    int exitCode;
    std::string report;
  };
  const Case cases[] = {
      {"no configuration",
       [&](Config&) { fs::remove(folder_ / "TAVDOR.CFG"); },
       {"John"},
       1,
       "TAVDOR: No Config file ...\"TAVDOR.CFG\" in " + here + "... Execution Halted"},
      {"no drop file",
       [](Config& c) {
         c.BbsDirectory = "/nonexistent/node1";
         c.DropFileName = "DOOR32.SYS";
       },
       {},
       1,
       "TAVDOR: No USER file /nonexistent/node1\\DOOR32.SYS ... Execution Halted"},
      {"no drop file by -D",
       [](Config&) {},
       {"-D", "/nonexistent/door.sys"},
       1,
       "TAVDOR: No USER file /nonexistent/door.sys ... Execution Halted"},
      {"no emulation",
       [&](Config&) { fs::remove(folder_ / "ANSI.EMU"); },
       {"John"},
       1,
       "TAVDOR: Unable to Load \"ANSI.EMU\"... in " + here},
      {"no port",
       [&](Config& c) {
         c.ComPort = 2;
         c.BbsDirectory = ".";
         c.DropFileName = "DORINFO1.DEF";
         std::ofstream(folder_ / "DORINFO1.DEF")
             << "BBS\r\nA\r\nB\r\nCOM2\r\n2400\r\n0\r\nJO\r\nE\r\n";
       },
       {},
       0,
       "TAVDOR: Unable to Open Port COM2... No Carrier Detected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config changed;
    c.prepare(changed);
    if (fs::exists(folder_ / "TAVDOR.CFG")) {
      ASSERT_TRUE(SaveConfig(changed));
    }
    platform::FakePlatform fresh;
    EXPECT_EQ(RunTavdor(fresh.platform, c.args), c.exitCode);
    EXPECT_EQ(fresh.errors.reports, std::vector<std::string>{c.report});
    SetUp();  // the configuration and the emulation file back for the next case
  }
}

TEST_F(Startup, ANormalRunReportsNothing) {
  fake.keyboard.Type("Q");
  EXPECT_EQ(Run({"John", "Smith"}), 0);
  EXPECT_TRUE(fake.errors.reports.empty());
}

// -D names this call's drop file, or its folder, over lines 6 and 7; the file's own name decides
// its layout as line 7 would, in any letter case.
TEST_F(Startup, TheDropFileOptionOverridesLinesSixAndSeven) {
  fs::create_directories(folder_ / "Node7");
  std::ofstream(folder_ / "Node7" / "dorinfo1.def")
      << "BBS\r\nSYSOP\r\n\r\nCOM0\r\n2400 BAUD\r\n0\r\nANN\r\nLEE\r\n";
  std::ofstream(folder_ / "Node7" / "door32.sys") << "0\r\n0\r\n38400\r\nBBS\r\n1\r\nBEA KING\r\n";
  std::ofstream(folder_ / "Node7" / "chain.txt") << "x\r\nCY DOE\r\n9600\r\n150\r\n";
  struct Case {
    std::vector<std::string> args;
    const char* line7;
    const char* lines;  // 8 to 11 as configured: first, last, speed, time limit
    const char* name;
    const char* timeLimit;
  };
  for (const Case& c : {
           Case{{"-D", "node7"}, "DORINFO1.DEF", "7 8 5 0", " Ann Lee \xb3", nullptr},
           Case{{"-D", (folder_ / "NODE7/DORINFO1.DEF").string()},
                "DOOR.SYS",
                "7 8 5 0",
                " Ann Lee \xb3",
                nullptr},
           Case{{"-d", "Node7/Door32.Sys"}, "DOOR.SYS", "6 6 3 0", " Bea King \xb3", nullptr},
           Case{{"-Dnode7/CHAIN.TXT"}, "DOOR.SYS", "2 2 3 4", " Cy Doe \xb3", "Time:3"},
       }) {
    SCOPED_TRACE(c.args.back());
    Config changed;
    changed.BbsDirectory = "/nonexistent/node1";  // line 6 would fail the run
    changed.DropFileName = c.line7;
    int first, last, speed, limit;
    std::sscanf(c.lines, "%d %d %d %d", &first, &last, &speed, &limit);
    changed.FirstNameLine = static_cast<int16_t>(first);
    changed.LastNameLine = static_cast<int16_t>(last);
    changed.BaudLine = static_cast<int16_t>(speed);
    changed.TimeLimitLine = static_cast<int16_t>(limit);
    changed.DefaultTimeLimit = 30;
    changed.DefaultTimeUsed = 0;
    ASSERT_TRUE(SaveConfig(changed));
    platform::FakePlatform fresh;
    fresh.keyboard.Type("Q");
    // A drop file with a local logon ("COM0", or DOOR32.SYS comm type 0) runs without a port;
    // CHAIN.TXT's caller has no line here and the run ends without carrier, after the name.
    RunTavdor(fresh.platform, c.args);
    EXPECT_EQ(fresh.RowText(25, 1, static_cast<int>(std::string(c.name).size())), c.name);
    if (c.timeLimit) {
      // 150 seconds are 3 minutes only because the name is CHAIN.TXT.
      EXPECT_NE(fresh.RowText(25).find(c.timeLimit), std::string::npos) << fresh.RowText(25);
    }
  }
}

// A name with an option is neither a call nor a local game: the usage, exit code 1, and the
// terminal never claimed for the sysop.
TEST_F(Startup, ANameWithAnOptionIsTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-D", "/nonexistent/door32.sys", "jane", "doe"},
        std::vector<std::string>{"jane", "-D", "DORINFO1.DEF"},
        std::vector<std::string>{"-S", "jane"}}) {
    platform::FakePlatform run;
    run.keyboard.Type("Q");
    EXPECT_EQ(RunTavdor(run.platform, args), 1) << args[0];
    EXPECT_EQ(run.RowText(25).find("Local"), std::string::npos) << args[0];
    EXPECT_EQ(run.lines.terminal, std::vector<std::string>{"settled 1"}) << args[0];
    ASSERT_FALSE(run.errors.reports.empty());
    EXPECT_EQ(run.errors.reports.back(), UsageText());
  }
}

// Only a run started from the command line says the local terminal is the sysop's; a run
// started for a caller passes on only what the command line (-S) says, never a drop file's
// local logon (a caller's name may hold "COM0"), and leaves the rest to the line's binding (a
// caller at the terminal must not get the sysop's screen and keys).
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
           Case{"watched local logon", {"-S"}, localLogon, false, {"watches", "settled 3"}},
           Case{"caller the sysop watches", {"-S"}, dorinfo, false, {"watches", "settled 3"}},
           Case{"watched, no drop file", {"-s"}, nullptr, false, {"watches", "settled 3"}},
           Case{"a command line that does not parse", {"-x"}, dorinfo, false, {"settled 1"}},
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

// Only a remote call with its caller on the line offers the sysop's console to a monitor.
TEST_F(Startup, NoConsoleIsOfferedWithoutACallersLine) {
  const char* dorinfo = "BBS\r\nSYSOP\r\n\r\nCOM1\r\n2400 BAUD\r\n0\r\nJOHN\r\nSMITH\r\n";
  const char* localLogon = "BBS\r\nSYSOP\r\n\r\nCOM0\r\n2400 BAUD\r\n0\r\nJOHN\r\nSMITH\r\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* dropFile;
  };
  for (const Case& c :
       {Case{"local run", {"John"}, nullptr}, Case{"local logon in the drop file", {}, localLogon},
        Case{"a port that does not open", {}, dorinfo}, Case{"no drop file", {}, nullptr}}) {
    SCOPED_TRACE(c.name);
    platform::FakePlatform run;
    config.BbsDirectory = ".";
    config.DropFileName = "DORINFO1.DEF";
    ASSERT_TRUE(SaveConfig(config));
    fs::remove(folder_ / "DORINFO1.DEF");
    if (c.dropFile != nullptr) std::ofstream(folder_ / "DORINFO1.DEF") << c.dropFile;
    run.keyboard.Type("Q");
    RunTavdor(run.platform, c.args);
    EXPECT_EQ(run.monitor.offers, 0);
  }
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
                              fake.mouse,   serial.hardware, fake.exitChain, fake.system,
                              fake.lines,   fake.errors,     fake.monitor};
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

// The remote call offers its console once it has its line, before the first question, and
// every status line tells the monitor point who is on and the minutes left.
TEST(RemoteStartup, ARemoteCallOffersItsConsoleToAMonitor) {
  RemoteCall call("CP437", "");
  int offersAtTheQuestion = -1;
  auto poll = call.Line().onPoll;
  call.Line().onPoll = [&] {
    if (offersAtTheQuestion < 0 && call.Line().sent.find("(Y/n)") != std::string::npos) {
      offersAtTheQuestion = call.fake.monitor.offers;
    }
    poll();
  };
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(offersAtTheQuestion, 1);
  EXPECT_EQ(call.fake.monitor.offers, 1);
  ASSERT_FALSE(call.fake.monitor.reports.empty());
  const platform::CallStatus& last = call.fake.monitor.reports.back();
  EXPECT_EQ(last.name, "John Smith");
  EXPECT_NE(call.fake.RowText(25).find("Time:" + std::to_string(last.minutesLeft)),
            std::string::npos)
      << call.fake.RowText(25);
  EXPECT_EQ(last.activity, platform::CallActivity::kMenu);
}

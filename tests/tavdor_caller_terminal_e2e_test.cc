// The built TAVDOR run as Linux BBS packages run doors: on the caller's pseudo-terminal, the
// drop file in the node's folder. Whatever the drop file says of the connection, that
// terminal is the caller's line: the caller plays on it, the sysop's screen never appears on
// it, no serial port is opened, and no byte the caller sends is a sysop key (F4 would start a
// shell on the BBS machine).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "tests/bbs_launcher.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 20000;  // generous: a loaded machine runs the game's pauses late
constexpr const char* kAnsiQuestion = "Are You Using ANSI Graphics ?? (Y/n)";
constexpr const char* kMenuPrompt = " Selection? =>";
constexpr const char* kF4 = "\x1bOS";

struct Handover {
  const char* name;
  enum Layout { kDoor32, kDorinfo } layout;
  int handle;        // DOOR32.SYS line 2
  const char* link;  // what COM1 in the door's folder points to, or nullptr
};

void PrintTo(const Handover& h, std::ostream* os) { *os << h.name; }

class CallerTerminalTest : public ::testing::Test {
 protected:
  TempFolder folder;  // the node's folder, holding the door's

  std::string DoorFolder() const { return folder / "door"; }
  std::string NodeFolder() const { return folder.Path(); }

  e2e::BbsDoor Door(const Handover& h, const e2e::BbsCaller& caller = {}) {
    fs::create_directories(DoorFolder());
    for (const auto& entry : fs::directory_iterator(DIST_DIR)) {
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), DoorFolder() + "/" + entry.path().filename().string());
    }
    e2e::BbsDoor door;
    door.doorFolder = DoorFolder();
    door.program = "TAVDOR";
    door.nodeFolder = NodeFolder();
    // A shell the sysop's F4 would start at once, were it ever read from the caller.
    door.environment = {{"SHELL", "/bin/sh"}};
    if (h.layout == Handover::kDoor32) {
      TempFolder::Write(DoorFolder() + "/TAVDOR.CFG",
                        e2e::TavdorConfig(e2e::Door32Settings(NodeFolder())));
      door.dropFileName = "DOOR32.SYS";
      door.dropFile = e2e::Door32Sys(caller, 2, h.handle);
    } else {
      TempFolder::Write(DoorFolder() + "/TAVDOR.CFG",
                        e2e::TavdorConfig(e2e::DorinfoSettings(NodeFolder(), 1)));
      door.dropFileName = "DORINFO1.DEF";
      door.dropFile = e2e::DorinfoDef(caller, 1);
    }
    if (h.link != nullptr) fs::create_symlink(h.link, DoorFolder() + "/COM1");
    return door;
  }

  // The caller sends F4, then, once a shell would have started, a command for it.
  void SendF4AndACommand(e2e::BbsCall& call) {
    call.Send(kF4);
    call.Pump(1000);
    call.Send("touch " + Pwned() + "\r");
    call.Pump(1500);
  }
  std::string Pwned() const { return folder / "pwned"; }
};

class HandoverTest : public CallerTerminalTest, public ::testing::WithParamInterface<Handover> {};

TEST_P(HandoverTest, TheCallerPlaysAndOwnsNoSysopKey) {
  e2e::BbsCall call(Door(GetParam()));
  ASSERT_TRUE(call.Started());

  ASSERT_TRUE(call.WaitForText(kAnsiQuestion, kWaitMs)) << call.Screen().Text();
  call.Send("Y");
  ASSERT_TRUE(call.WaitForText(kMenuPrompt, kWaitMs)) << call.Screen().Text();
  e2e::TerminalScreen& screen = call.Screen();
  EXPECT_EQ(screen.RowText(11, 1, 17), " [B]  BackGammon ") << screen.Text();
  // The sysop's screen is a UTF-8 mirror with a status line ("Normal" while online).
  EXPECT_EQ(call.Received().find("Normal"), std::string::npos) << "the sysop's status line";
  EXPECT_EQ(call.Received().find("\xe2\x94"), std::string::npos) << "the sysop's mirror";
  EXPECT_FALSE(call.HasOpen("/dev/ttyS")) << "a serial port was opened";
  // The sysop's terminal (/dev/tty) was given up; only a line opened by that name uses it.
  const std::vector<std::string> files = call.OpenFiles();
  const bool lineIsDevTty =
      GetParam().link != nullptr && std::string(GetParam().link) == "/dev/tty";
  EXPECT_EQ(std::count(files.begin(), files.end(), "/dev/tty"), lineIsDevTty ? 1 : 0);

  SendF4AndACommand(call);
  EXPECT_FALSE(fs::exists(Pwned())) << "the caller's F4 started a shell";
  EXPECT_EQ(call.Received().find("Normal"), std::string::npos);
  EXPECT_FALSE(call.HasOpen("/dev/ttyS"));

  call.HangUp();
  ASSERT_TRUE(call.WaitForExit(kWaitMs));
  EXPECT_EQ(call.ExitCode(), 0);
  EXPECT_FALSE(fs::exists(Pwned()));
}

INSTANTIATE_TEST_SUITE_P(
    Handovers, HandoverTest,
    ::testing::Values(Handover{"Door32HandleMinusOne", Handover::kDoor32, -1, nullptr},
                      Handover{"Door32HandleZero", Handover::kDoor32, 0, nullptr},
                      Handover{"Door32HandleNotOpen", Handover::kDoor32, 37, nullptr},
                      Handover{"DorinfoWithoutALink", Handover::kDorinfo, 0, nullptr},
                      Handover{"DorinfoWithAStdinLink", Handover::kDorinfo, 0, "/dev/stdin"},
                      // A serial-device link that names the door's own terminal after all.
                      Handover{"DorinfoWithALinkToTheTerminal", Handover::kDorinfo, 0, "/dev/tty"}),
    [](const ::testing::TestParamInfo<Handover>& info) { return std::string(info.param.name); });

// "COM0" anywhere in a drop file is a local logon, and a caller can put it there (in a name,
// a town). On the caller's terminal such a run stays headless: it reads no key at all.
TEST_F(CallerTerminalTest, ALocalLogonOnTheCallersTerminalReadsNoKey) {
  e2e::BbsCaller caller;
  caller.lastName = "COM0";
  e2e::BbsCall call(Door(Handover{"", Handover::kDorinfo, 0, "/dev/stdin"}, caller));
  ASSERT_TRUE(call.Started());
  call.Pump(1000);
  SendF4AndACommand(call);
  EXPECT_FALSE(fs::exists(Pwned())) << "the caller's F4 started a shell";
  EXPECT_EQ(call.Received().find("Normal"), std::string::npos) << "the sysop's status line";
  EXPECT_EQ(call.Received().find("\xe2\x94"), std::string::npos) << "the sysop's mirror";
  EXPECT_TRUE(e2e::CookedModes(call.Modes())) << "the terminal was put in raw mode";
  call.HangUp();
  ASSERT_TRUE(call.WaitForExit(kWaitMs));
  EXPECT_EQ(call.ExitCode(), 0);
}

}  // namespace

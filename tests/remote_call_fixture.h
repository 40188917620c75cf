#pragma once
// A remote call of the built TAVDOR as a BBS makes it: the door's folder a copy of the play
// folder, a TAVDOR.CFG and a drop file for the caller, the caller's connection a socket pair
// or a TCP socket handed over in a DOOR32.SYS, the sysop's terminal a pseudo-terminal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/temp_folder.h"
#include "tests/caller_line_test_support.h"
#include "tests/e2e_harness.h"

namespace remote_call {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr int kWaitMs = 20000;  // generous: a loaded machine runs the game's pauses late
// A hang-up ends the run within a second; the bound leaves room for a loaded machine.
constexpr int kHangupMs = 3000;
constexpr const char* kAnsiQuestion = "Are You Using ANSI Graphics ?? (Y/n)";
constexpr const char* kMenuPrompt = " Selection? =>";

inline void SetCloseOnExec(int fd) { ::fcntl(fd, F_SETFD, FD_CLOEXEC); }

// A text on the screen, also where it runs on from one row into the next (the local messages
// are written wherever the cursor stood).
inline bool Shows(e2e::TerminalScreen& screen, std::string_view text) {
  std::string all;
  for (int row = 1; row <= screen.Rows(); ++row) all += screen.RowText(row);
  return all.find(text) != std::string::npos;
}

class RemoteCallTest : public ::testing::Test {
 protected:
  TempFolder folder;

  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(PLAY_DIR)) {
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), folder / entry.path().filename().string());
    }
    ASSERT_TRUE(fs::exists(folder / "TAVDOR"));
  }

  // TAVDOR.CFG for a drop file: COM port, its name and the line numbers of its items.
  void Configure(int comPort, const std::string& dropFile, int firstName, int lastName, int baud,
                 int timeLimit) {
    const std::vector<std::string> lines = {"",
                                            std::to_string(comPort),
                                            "2400",
                                            "Jack Sysop",
                                            "Harbour Lights BBS",
                                            folder.Path() + "  ",
                                            dropFile,
                                            std::to_string(firstName),
                                            std::to_string(lastName),
                                            std::to_string(baud),
                                            std::to_string(timeLimit) + " 0",
                                            "0 0",
                                            "9am",
                                            "12",
                                            "1",
                                            "1",
                                            ""};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    TempFolder::Write(folder / "TAVDOR.CFG", text);
  }
  // A DOOR32.SYS naming the connection's descriptor, as a BBS writes it for a telnet caller.
  void Door32(int fd) {
    Configure(1, "DOOR32.SYS", 6, 6, 3, 9);
    TempFolder::Write(folder / "door32.sys", "2\r\n" + std::to_string(fd) +
                                                 "\r\n38400\r\nMystic 1.12\r\n7\r\nJANE CALLER\r\n"
                                                 "Jane\r\n100\r\n60\r\n1\r\n1\r\n");
  }
  void Dorinfo(int comPort) {
    Configure(comPort, "DORINFO1.DEF", 7, 8, 5, 12);
    TempFolder::Write(
        folder / "DORINFO1.DEF",
        "HARBOUR LIGHTS BBS\r\nJACK\r\nSYSOP\r\nCOM1\r\n9600 BAUD,N,8,1\r\n0\r\nJOHN\r\n"
        "SMITH\r\nTOWN\r\n1\r\n100\r\n45\r\n-1\r\n");
  }

  // The door as the BBS starts it with the sysop watching at the door's terminal (-S): the
  // terminal is the sysop's console unless it is the caller's line.
  e2e::ProgramOptions Remote() {
    e2e::ProgramOptions options;
    options.path = folder / "TAVDOR";
    options.args = {"-S"};
    options.workingDirectory = folder.Path();
    return options;
  }

  static bool AtMenu(e2e::ScreenReader& screen) {
    return screen.WaitForText(kMenuPrompt, kWaitMs) &&
           screen.Screen().Contains(" [Q]  Quit Back to BBS");
  }
  // Answers the ANSI question and waits for the menu on the caller's screen.
  static void ReachMenu(e2e::ScreenReader& caller, std::string_view yes = "Y") {
    ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << caller.Screen().Text();
    caller.Send(yes);
    ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  }
  // The program's end after a hang-up: soon, code 0, the goodbye absent, the sysop's terminal
  // in its own modes again.
  static void ExpectCleanHangup(e2e::PtyProgram& program, int withinMs = kHangupMs) {
    ASSERT_TRUE(program.WaitForExit(withinMs)) << program.Screen().Text();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(e2e::CookedModes(program.Modes()));
  }
};

// Reads until the door has sent nothing for a moment (a prompt waits for the caller).
inline void Settle(e2e::ScreenReader& reader) {
  for (int i = 0; i < 40; ++i) {
    const size_t before = reader.Received().size();
    reader.Pump(250);
    if (reader.Received().size() == before) return;
  }
}

}  // namespace remote_call

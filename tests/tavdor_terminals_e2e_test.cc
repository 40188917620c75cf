// The built TAVDOR serving callers on the terminals they use today: an ANSI-BBS terminal, a VT
// terminal in code page 437 (which does not home on a clear), a UTF-8 VT terminal (the telnet
// of a Linux or macOS terminal) and one that never answers the door's question. Each screen
// of a call is compared cell by cell: on a VT terminal with the ANSI-BBS rendering, on a
// UTF-8 terminal with the sysop's screen, the code page 437 rendering of the same call.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/caller_line_test_support.h"
#include "tests/e2e_harness.h"
#include "tests/play_folder_test_support.h"
#include "tests/screen_compare.h"

namespace {

using e2e::Differences;
using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 20000;  // generous: a loaded machine runs the game's pauses late
constexpr const char* kAnsiQuestion = "Are You Using ANSI Graphics ?? (Y/n)";
constexpr const char* kMenuPrompt = " Selection? =>";
constexpr const char* kProbe = "\r\xc3\xa9\x1b[6n";

// What a code page 437 caller has been sent so far, shown by a VT terminal and by an ANSI-BBS
// one.
std::string VtDifferences(const std::string& received) {
  e2e::TerminalScreen bbs(80, 25, e2e::Charset::kCp437Bbs);
  e2e::TerminalScreen vt(80, 25, e2e::Charset::kCp437Vt);
  bbs.Feed(received);
  vt.Feed(received);
  return Differences(bbs, vt, 25);
}

class TavdorTerminalsE2eTest : public PlayFolderTest {
 protected:
  // A caller on a socket named by a DOOR32.SYS; TAVDOR.CFG with line 19 when it is given.
  void Configure(int fd, const std::string& line19 = "") {
    std::vector<std::string> lines = {"",
                                      "1",
                                      "2400",
                                      "Jack Sysop",
                                      "Harbour Lights BBS",
                                      folder.Path(),
                                      "DOOR32.SYS",
                                      "6",
                                      "6",
                                      "3",
                                      "9 0",
                                      "0 0",
                                      "9am",
                                      "12",
                                      "1",
                                      "1",
                                      ""};
    if (!line19.empty()) lines.insert(lines.end(), {"Zed Quarrow", line19});
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    TempFolder::Write(folder / "TAVDOR.CFG", text);
    TempFolder::Write(folder / "door32.sys",
                      "2\r\n" + std::to_string(fd) +
                          "\r\n38400\r\nMystic 1.12\r\n7\r\nJANE CALLER\r\nJane\r\n100\r\n60\r\n"
                          "1\r\n1\r\n");
  }
  // Started with the sysop watching at the door's terminal.
  e2e::ProgramOptions Remote() {
    e2e::ProgramOptions options;
    options.path = folder / "TAVDOR";
    options.args = {"-S"};
    options.workingDirectory = folder.Path();
    return options;
  }
  static bool AtMenu(e2e::ScreenReader& caller) {
    return caller.WaitForText(kMenuPrompt, kWaitMs) &&
           caller.Screen().Contains(" [Q]  Quit Back to BBS");
  }
};

// Reads until the door has sent nothing for a moment (a prompt waits for the caller).
void Settle(e2e::ScreenReader& reader) {
  for (int i = 0; i < 40; ++i) {
    const size_t before = reader.Received().size();
    reader.Pump(250);
    if (reader.Received().size() == before) return;
  }
}

// Plays from the roll for start to the caller's turn menu: the first mover plays the starting
// dice without a menu, so the caller may have moves to make first (Enter on a pip and on its
// target; when Enter changes nothing, the space bar lets the pip go and the right arrow picks
// the next one), and the computer's moves may come before.
bool ReachTheTurnMenu(e2e::LineScreen& caller) {
  e2e::TerminalScreen& screen = caller.Screen();
  std::string before;
  int stuck = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < deadline && !caller.Closed()) {
    Settle(caller);
    const std::string prompt = screen.RowText(23);
    if (prompt.rfind(kMenuPrompt, 0) == 0) return true;
    const std::string now = screen.Text();
    stuck = now == before ? stuck + 1 : 0;
    before = now;
    if (prompt.rfind(" Move Pip", 0) == 0) caller.Send(stuck % 2 == 1 ? " \x1b[C" : "\r");
  }
  return false;
}

// Goes through the screens of a call as a caller would, and runs the check on each once the
// door waits: the ANSI question, the title and menu, both instruction pages, the champions,
// an arrow key at the menu (which does nothing), the colour choice, the board at the roll for
// start and at the caller's turn menu, the loss box after a resignation, the goodbye.
void WalkTheScreens(e2e::LineScreen& caller, const std::function<void(const char*)>& check) {
  e2e::TerminalScreen& screen = caller.Screen();
  auto at = [&](const char* text, const char* name) {
    ASSERT_TRUE(caller.WaitForText(text, kWaitMs)) << name << "\n" << screen.Text();
    Settle(caller);
    check(name);
  };
  at(kAnsiQuestion, "the ANSI question");
  caller.Send("y");
  at(" [Q]  Quit Back to BBS", "the title and menu");
  caller.Send("i");
  at("Press <ENTER>..", "instructions, page 1");
  caller.Send("\r");
  at("   Rolling Doubles:", "instructions, page 2");
  caller.Send("\r");
  at(" [Q]  Quit Back to BBS", "the menu again");
  caller.Send("r");
  at("Tavlux List of Champions", "the champions");
  caller.Send("\r");
  at(" [Q]  Quit Back to BBS", "the menu after the champions");
  caller.Send("\x1b[A");  // up: once the start of an acey-deucey game
  Settle(caller);
  ASSERT_FALSE(screen.Contains("Press <ENTER> when Done....")) << "the arrow chose a game";
  check("the menu after an arrow key");
  caller.Send("b");
  at("Press <ENTER> when Done....", "the colour choice");
  caller.Send("\x1b[C");
  Settle(caller);
  check("the colour choice, one step on");
  caller.Send("\r");
  at(" ROLL For Start <ENTER> ", "the board at the roll for start");
  caller.Send("\r");
  ASSERT_TRUE(ReachTheTurnMenu(caller)) << screen.Text();
  check("the board at the caller's turn menu");
  caller.Send("q");
  at("P l a y   A g a i n ?", "the loss box");
  caller.Send("n");
  at(" [Q]  Quit Back to BBS", "the menu after the game");
  caller.Send("q");
  at(" Returning to Harbour Lights BBS", "the goodbye");
}

TEST_F(TavdorTerminalsE2eTest, OnAVtTerminalEveryScreenIsWhereABbsTerminalShowsIt) {
  Connection line = Connection::SocketPair();
  Configure(line.door);
  e2e::PtyProgram sysop(Remote());
  ASSERT_TRUE(sysop.Started());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller, e2e::Charset::kCp437Vt);
  WalkTheScreens(
      caller, [&](const char* name) { EXPECT_EQ(VtDifferences(caller.Received()), "") << name; });
  EXPECT_EQ(caller.Received().rfind(kProbe, 0), 0u) << "the terminal was asked first";
  EXPECT_NE(caller.Received().find("\xc9\xcd\xcd"), std::string::npos)
      << "a code page 437 terminal gets the PC's bytes";
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

TEST_F(TavdorTerminalsE2eTest, AUtf8CallerSeesEveryScreenAsTheSysopDoes) {
  Connection line = Connection::SocketPair();
  Configure(line.door);
  e2e::PtyProgram sysop(Remote());
  ASSERT_TRUE(sysop.Started());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller, e2e::Charset::kUtf8);
  WalkTheScreens(caller, [&](const char* name) {
    // The sysop's terminal may still be catching up on the last screen.
    sysop.WaitFor([&] { return Differences(caller.Screen(), sysop.Screen(), 24, true).empty(); },
                  3000);
    EXPECT_EQ(Differences(caller.Screen(), sysop.Screen(), 24, true), "") << name;
  });
  EXPECT_NE(caller.Received().find("╔══"), std::string::npos) << "the loss box in UTF-8";
  EXPECT_EQ(caller.Received().find("\xc9\xcd\xcd"), std::string::npos)
      << "no code page 437 byte reached the UTF-8 terminal";
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

// The terminal is asked before the ANSI question; its answer, or none within a second, decides
// what it is sent. The answer never counts as a key: the question still waits for one.
TEST_F(TavdorTerminalsE2eTest, TheTerminalsAnswerChoosesTheCharacterSet) {
  struct Case {
    const char* what;
    e2e::Charset charset;
    bool answers;
    std::string line19;
    bool utf8;
  } cases[] = {
      {"a UTF-8 terminal", e2e::Charset::kUtf8, true, "", true},
      {"a code page 437 terminal", e2e::Charset::kCp437Bbs, true, "", false},
      {"a terminal that never answers", e2e::Charset::kCp437Bbs, false, "AUTO", false},
      {"line 19 says UTF-8", e2e::Charset::kUtf8, false, "UTF-8", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connection line = Connection::SocketPair();
    Configure(line.door, c.line19);
    e2e::PtyProgram sysop(Remote());
    ASSERT_TRUE(sysop.Started());
    line.ProgramStarted();
    e2e::LineScreen caller(line.caller, c.charset);
    caller.SetAnswering(c.answers);
    ASSERT_TRUE(caller.WaitFor([&] { return !caller.Received().empty(); }, kWaitMs));
    const auto first = Clock::now();
    ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << caller.Screen().Text();
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first).count();
    // The delay the question takes, for the record: a figure, not a bound.
    RecordProperty("ansi_question_after_ms_" + std::to_string(&c - cases), std::to_string(waited));
    EXPECT_EQ(caller.Received().rfind(kProbe, 0) == 0, c.line19 != "UTF-8");
    Settle(caller);
    EXPECT_FALSE(caller.Screen().Contains(" [Q]  Quit Back to BBS")) << "the answer was a key";
    caller.Send("y");
    ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
    EXPECT_EQ(caller.Received().find("╥─┐") != std::string::npos, c.utf8);
    EXPECT_EQ(caller.Received().find("\xd2\xc4\xbf") != std::string::npos, !c.utf8);
    EXPECT_EQ(caller.Screen().RowText(11, 1, 17), " [B]  BackGammon ");
    caller.Send("q");
    ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  }
}

// The label of the side to move stands out; player 2's plain means the caller's turn.
bool CallersTurn(const e2e::TerminalScreen& screen) {
  const e2e::Colours player2 = screen.ColoursAt(3, 5);
  return screen.RowText(16, 3, 10) == "Player 1" && player2.background == 0 && !player2.blink;
}

// As a caller on a UTF-8 terminal plays it: the computer needs one move to win, and the caller
// presses Enter while it moves. The loss screen then waits for the caller's own answer.
TEST_F(TavdorTerminalsE2eTest, ALostGamesScreenWaitsForItsAnswer) {
  // The computer's last pip on its 1 with fourteen borne off; the caller's fifteen far away.
  TempFolder::Write(folder / "Board.Dat", "1 -1\r\n0 -14\r\n2 15\r\n");
  Connection line = Connection::SocketPair();
  Configure(line.door);
  e2e::PtyProgram sysop(Remote());
  ASSERT_TRUE(sysop.Started());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller, e2e::Charset::kUtf8);
  e2e::TerminalScreen& screen = caller.Screen();
  ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << screen.Text();
  caller.Send("y");
  ASSERT_TRUE(AtMenu(caller)) << screen.Text();
  caller.Send("b");
  ASSERT_TRUE(caller.WaitForText("Press <ENTER> when Done....", kWaitMs)) << screen.Text();
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitForText(" ROLL For Start <ENTER> ", kWaitMs)) << screen.Text();
  caller.Send("\r");

  int typedAhead = 0;
  std::string answered, before;
  int stuck = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!screen.Contains("Y O U   L O S E")) {
    ASSERT_LT(Clock::now(), deadline) << screen.Text();
    caller.Pump(100);
    const std::string prompt = screen.RowText(23);
    if (!CallersTurn(screen)) {
      // The computer moves: an Enter at each of its moves, as an impatient caller types.
      if (prompt.rfind(" Move Pip", 0) == 0 && answered != "computer " + prompt) {
        caller.Send("\r");
        ++typedAhead;
        answered = "computer " + prompt;
      }
      continue;
    }
    Settle(caller);
    if (!CallersTurn(screen)) continue;  // the computer's turn began meanwhile
    const std::string now = screen.Text();
    stuck = now == before ? stuck + 1 : 0;
    before = now;
    if (screen.RowText(23).rfind(kMenuPrompt, 0) == 0) {
      caller.Send("r");
    } else if (screen.RowText(23).rfind(" Move Pip", 0) == 0) {
      caller.Send(stuck % 2 == 1 ? " \x1b[C" : "\r");
    }
    answered.clear();
  }
  EXPECT_GE(typedAhead, 1);
  ASSERT_TRUE(caller.WaitForText("P l a y   A g a i n ?", kWaitMs)) << screen.Text();
  caller.Pump(2000);
  EXPECT_TRUE(screen.Contains("Y O U   L O S E")) << screen.Text();
  EXPECT_TRUE(screen.Contains("P l a y   A g a i n ?")) << "an Enter typed before answered";
  EXPECT_FALSE(screen.Contains(" ROLL For Start <ENTER> ")) << "a new game started unasked";
  caller.Send("n");
  ASSERT_TRUE(AtMenu(caller)) << screen.Text();
  caller.Send("q");
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

}  // namespace

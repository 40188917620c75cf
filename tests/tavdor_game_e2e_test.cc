// The built TAVDOR in local mode, played as the README's first command starts it: B, a colour,
// a whole game against the computer to the end screen (a "Board.Dat" near the end keeps it
// short), the play-again question, then R with the caller's line in the list of champions.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e_harness.h"
#include "tests/play_folder_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;

class TavdorGameE2eTest : public PlayFolderTest {
 protected:
  static bool SameColours(const e2e::Colours& a, const e2e::Colours& b) {
    return a.foreground == b.foreground && a.background == b.background && a.blink == b.blink &&
           a.bold == b.bold && a.reverse == b.reverse;
  }
  // The turn marker: the label of the side to move stands out from the other.
  static bool CallersTurn(e2e::TerminalScreen& screen) {
    return screen.RowText(16, 3, 10) == "Player 1" &&
           !SameColours(screen.ColoursAt(3, 16), screen.ColoursAt(3, 5)) &&
           screen.ColoursAt(3, 5).background == 0 && !screen.ColoursAt(3, 5).blink;
  }
};

TEST_F(TavdorGameE2eTest, AGameAgainstTheComputerThenTheChampions) {
  // The caller's last pip on 24, fourteen borne off; the computer's fifteen far from home.
  folder.Write(folder / "Board.Dat", "24 1\r\n25 14\r\n13 -15\r\n");
  e2e::PtyProgram program(Local());
  ASSERT_TRUE(program.Started());
  e2e::TerminalScreen& screen = program.Screen();
  ASSERT_TRUE(program.WaitForText(" Selection? =>", kWaitMs)) << screen.Text();

  program.Send("b");
  ASSERT_TRUE(program.WaitForText(" Press <ENTER> when Done....", kWaitMs)) << screen.Text();
  program.Send("\x1b[C");  // one step right: light cyan
  ASSERT_TRUE(program.WaitFor([&] { return screen.ColoursAt(12, 11).foreground == 11; }, kWaitMs))
      << screen.Text();
  program.Send("\r");
  ASSERT_TRUE(program.WaitForText(" ROLL For Start <ENTER> ", kWaitMs)) << screen.Text();
  EXPECT_EQ(screen.RowText(1, 30, 48), "B A C K G A M M O N");
  program.Send("\r");

  // Play the caller's side until the end screen: answer each of the caller's prompts once.
  std::string answered;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!screen.Contains("P l a y   A g a i n ?")) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << screen.Text();
    program.Pump(100);
    const std::string prompt = screen.RowText(23, 1, 18);
    if (!CallersTurn(screen) || prompt == answered) continue;
    if (prompt.rfind(" Selection? =>", 0) == 0) {
      program.Send("r");
    } else if (prompt.rfind(" Move Pip FROM...", 0) == 0 || prompt == " Move Pip  TO.....") {
      program.Send("\r");
    } else {
      continue;
    }
    answered = prompt;
  }
  EXPECT_TRUE(screen.Contains("Y O U   W I N")) << screen.Text();
  EXPECT_TRUE(screen.Contains("G A M M O N")) << screen.Text();
  EXPECT_EQ(screen.ColoursAt(40, 10).background, 1);  // the blue box
  program.Send("n");

  ASSERT_TRUE(program.WaitForText(" [R]  Rankings", kWaitMs)) << screen.Text();
  ASSERT_TRUE(program.WaitForText(" Selection? =>", kWaitMs)) << screen.Text();
  program.Send("r");
  ASSERT_TRUE(program.WaitForText("Tavlux List of Champions", kWaitMs)) << screen.Text();
  ASSERT_TRUE(program.WaitForText(" Press <ENTER>... ", kWaitMs)) << screen.Text();
  // The name padded to 25, then percent, points and losses each right-aligned in 12.
  EXPECT_EQ(screen.RowText(5, 1, 62), " Jane Caller" + std::string(14, ' ') + "      100.00" +
                                          std::string(11, ' ') + "2" + std::string(11, ' ') + "0")
      << screen.Text();
  program.Send("\r");
  ASSERT_TRUE(program.WaitForText(" [Q]  Quit Back to BBS", kWaitMs)) << screen.Text();
  program.Send("q");
  ASSERT_TRUE(program.WaitForExit(kWaitMs)) << screen.Text();
  EXPECT_EQ(program.ExitCode(), 0);

  // The first line of a new file: 6, 15 and 15 columns, one more blank, the name in 25.
  EXPECT_EQ(folder.Read(folder / "TAVDOR.RNX"), "100.00" + std::string(14, ' ') + "2" +
                                                    std::string(14, ' ') + "0" + " " +
                                                    std::string(14, ' ') + "Jane Caller\r\n");
}

}  // namespace

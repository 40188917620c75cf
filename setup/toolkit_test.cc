/*
 * Tests drawing, waiting and the mouse on a fake platform, reading the results back from its video
 * memory, its console and its record of driver calls. Where the code under test waits, a script
 * supplies the keys and clicks, and a condition in it can look at the screen during the wait.
 * Tests that need a platform build their own rig, so no screen, cursor or press count carries over
 * from one to another.
 */
#include "setup/toolkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/temp_folder.h"
#include "setup/scripted_input.h"

namespace {

// The background takes the high four bits and the foreground the low four: yellow 14 on red 4
// gives 0x4E.
uint8_t Attr(int foreground, int background) {
  return static_cast<uint8_t>(background << 4 | foreground);
}

// Fills the screen with a pattern no drawing operation produces, so that a restore that is
// not exact shows.
void Scribble(platform::VideoMemory& video) {
  // The values run 3, 10, 17 and on, wrapping at 256. As 7 is odd they repeat only after 256
  // bytes, so neighbouring cells differ and a shifted copy shows too.
  for (size_t i = 0; i < video.bytes.size(); ++i) video.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
}

TEST(DrawBoxTest, FramesTheInnerAreaCellByCell) {
  SetupRig rig;
  // The inner size of 4 by 2 gives an outer frame of 6 by 4: columns 10 to 15, rows 3 to 6.
  rig.toolkit.DrawBox(10, 3, 4, 2, colour::kYellow, colour::kRed);
  const uint8_t a = Attr(colour::kYellow, colour::kRed);
  const std::string expected[] = {
      "\xDA\xC4\xC4\xC4\xC4\xBF",
      "\xB3    \xB3",
      "\xB3    \xB3",
      "\xC0\xC4\xC4\xC4\xC4\xD9",
  };
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(rig.Row(3 + r, 10, 15), expected[r]) << "row " << 3 + r;
    for (int c = 10; c <= 15; ++c) EXPECT_EQ(rig.Attr(c, 3 + r), a) << c << "," << 3 + r;
  }
  // Nothing outside the outer frame is touched, and the colours stay current.
  EXPECT_EQ(rig.fake.video.Char(9, 3), 0);
  EXPECT_EQ(rig.fake.video.Char(16, 4), 0);
  // Row 7 is the first below the frame: the cursor ends there, but nothing may be written.
  EXPECT_EQ(rig.fake.video.Char(10, 7), 0);
  EXPECT_EQ(rig.fake.console.TextAttr(), a);
  // The line end after the bottom line leaves the cursor at the start of the next row.
  EXPECT_EQ(rig.fake.console.WhereX(), 1);
  EXPECT_EQ(rig.fake.console.WhereY(), 7);
}

TEST(FillBackgroundTest, EdgeRowsSolidMiddleShadedCursorUnmoved) {
  SetupRig rig;
  // A position away from the corner, so that a fill which moved the cursor would be noticed.
  rig.fake.console.GotoXY(33, 12);
  rig.toolkit.FillBackground(0x07, 0x17);
  for (int row = 1; row <= 25; ++row) {
    const bool edge = row == 1 || row == 25;
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(rig.fake.video.Char(column, row), edge ? 219 : 176) << column << "," << row;
      ASSERT_EQ(rig.Attr(column, row), edge ? 0x07 : 0x17) << column << "," << row;
    }
  }
  EXPECT_EQ(rig.fake.console.WhereX(), 33);
  EXPECT_EQ(rig.fake.console.WhereY(), 12);
}

TEST(SaveScreenTest, RestoreGivesBackEveryByte) {
  SetupRig rig;
  Scribble(rig.fake.video);
  const auto before = rig.fake.video.bytes;
  ScreenSave area;
  rig.toolkit.SaveScreen(area);
  // Changes the screen between saving and restoring; otherwise a restore that did nothing would
  // pass.
  rig.toolkit.FillBackground(0x70, 0x70);
  rig.toolkit.RestoreScreen(area);
  EXPECT_EQ(rig.fake.video.bytes, before);
}

// One way of closing the box: the input that does it and the keys that must still be waiting
// afterwards.
struct MessageBoxEnd {
  const char* name;
  std::function<void(ScriptedInput&)> script;
  std::string left = "";  // the keys typed after the one that closes the box, for what follows
};
// GoogleTest finds this function by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const MessageBoxEnd& c, std::ostream* os) { *os << c.name; }

class MessageBoxTest : public ::testing::TestWithParam<MessageBoxEnd> {};

TEST_P(MessageBoxTest, ClosesKeepsTheFollowingKeysAndRestoresTheScreenExactly) {
  SetupRig rig;
  Scribble(rig.fake.video);
  const auto before = rig.fake.video.bytes;
  // The first step of the script looks at the box while it waits.
  std::string shownText, shownPrompt;
  uint8_t shownAttr = 0;
  rig.input.When([&] {
    shownText = rig.Row(8, 34, 47);
    shownPrompt = rig.Row(10, 33, 48);
    shownAttr = rig.Attr(34, 8);
    return true;
  });
  GetParam().script(rig.input);
  rig.toolkit.MessageBox(colour::kMagenta, 9, "Path Not Found");
  EXPECT_EQ(shownText, "Path Not Found");
  EXPECT_EQ(shownPrompt, " Press [Enter]..");
  EXPECT_EQ(shownAttr, Attr(colour::kWhite, colour::kMagenta));
  EXPECT_EQ(rig.fake.video.bytes, before);
  // Drains what the box left behind: of "abc" the a closes the box, so "bc" must still come out
  // here.
  std::string left;
  while (rig.input.KeyPressed()) left.push_back(static_cast<char>(rig.input.ReadKey()));
  EXPECT_EQ(left, GetParam().left);
  EXPECT_TRUE(rig.input.Done());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MessageBoxTest,
    ::testing::Values(MessageBoxEnd{"Enter", [](ScriptedInput& in) { in.Key(key::kEnter); }},
                      MessageBoxEnd{"AnyLetter", [](ScriptedInput& in) { in.Type("q"); }},
                      MessageBoxEnd{"ExtendedKeyBothBytes",
                                    [](ScriptedInput& in) { in.Extended(platform::scan::kF1); }},
                      MessageBoxEnd{"SeveralKeysAtOnce", [](ScriptedInput& in) { in.Type("abc"); },
                                    "bc"},
                      MessageBoxEnd{"EnterThenAnArrow",
                                    [](ScriptedInput& in) {
                                      // Enter alone closes the box, so the arrow must stay whole,
                                      // as a 0 and its scan code. The expected string is built
                                      // from a list of characters because a plain literal would
                                      // end at the zero.
                                      in.Key(key::kEnter).Extended(platform::scan::kDown);
                                    },
                                    std::string{'\0', static_cast<char>(platform::scan::kDown)}},
                      MessageBoxEnd{"LeftClick", [](ScriptedInput& in) { in.Click(1, 1, 0); }},
                      MessageBoxEnd{"RightClick", [](ScriptedInput& in) { in.Click(70, 20, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxTest, WithoutAMouseOnlyAKeyClosesIt) {
  SetupRig rig;
  rig.fake.mouse.present = false;
  // The rig's constructor has already detected the mouse while it was present, so detection has to
  // run again after it is taken away.
  rig.toolkit.Start();
  rig.fake.mouse.presses[0] = 1;
  rig.fake.mouse.presses[1] = 1;
  // The script holds no key, so the wait idles until the fake's limit throws; the presses planted
  // above must not end it.
  EXPECT_THROW(rig.toolkit.MessageBox(colour::kBlue, 3, "Installation Begins"),
               platform::FakeIdle::Runaway);
  rig.input.Key(key::kEnter);
  // The key is there at the first poll, so this wait ends without an idle step.
  rig.toolkit.MessageBox(colour::kBlue, 3, "Installation Begins");
  EXPECT_TRUE(rig.input.Done());
  EXPECT_EQ(rig.fake.mouse.presses[0], 1);  // never asked
  EXPECT_TRUE(rig.fake.mouse.calls.empty());
}

TEST(StatusBoxTest, DrawsOnBlueAndLeavesItStanding) {
  SetupRig rig;
  rig.toolkit.StatusBox("Reading Data");
  EXPECT_EQ(rig.Row(8, 33, 44), "Reading Data");
  EXPECT_EQ(rig.Attr(33, 8), Attr(colour::kWhite, colour::kBlue));
  EXPECT_EQ(rig.fake.video.Char(25, 7), 218);
  // The bottom right corner lies at column 25 + 30 + 1 = 56 and row 7 + 3 + 1 = 11.
  EXPECT_EQ(rig.fake.video.Char(56, 11), 217);
  EXPECT_EQ(rig.Attr(25, 7), Attr(colour::kYellow, colour::kBlue));
}

TEST(MouseTest, DrawingHidesThePointerAndShowsItAgain) {
  SetupRig rig;
  rig.toolkit.mouse.Show();
  // Drops the call made by Show itself, so that only the calls from DrawBox are compared.
  rig.fake.mouse.calls.clear();
  rig.toolkit.DrawBox(1, 1, 3, 1, colour::kWhite, colour::kBlack);
  EXPECT_EQ(rig.fake.mouse.calls, (std::vector<std::string>{"hide", "show"}));
  rig.fake.mouse.calls.clear();
  rig.toolkit.mouse.Show();  // already shown: the driver is not called again
  EXPECT_TRUE(rig.fake.mouse.calls.empty());
}

TEST(MouseTest, WithoutADriverEveryOperationIsInert) {
  SetupRig rig;
  rig.fake.mouse.present = false;
  rig.toolkit.Start();
  // These values stand in the fake driver so that the zeros and the false answer below prove it
  // was not consulted.
  rig.fake.mouse.x = 100;
  rig.fake.mouse.y = 60;
  rig.fake.mouse.buttons = 1;
  rig.fake.mouse.presses[0] = 2;
  Mouse& mouse = rig.toolkit.mouse;
  mouse.Show();
  mouse.Hide();
  mouse.MoveTo(5, 5);
  const MouseState state = mouse.State();
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);
  EXPECT_EQ(state.buttons, 0);
  EXPECT_FALSE(mouse.Pressed(0));
  EXPECT_TRUE(rig.fake.mouse.calls.empty());
  EXPECT_EQ(rig.fake.mouse.x, 100);
}

TEST(MouseTest, PositionsAreEighthsOfACell) {
  SetupRig rig;
  Mouse& mouse = rig.toolkit.mouse;
  mouse.MoveTo(10, 4);
  // MoveTo aims at the last unit of the cell: 10 * 8 - 1 = 79 across and 4 * 8 - 1 = 31 down.
  EXPECT_EQ(rig.fake.mouse.x, 79);
  EXPECT_EQ(rig.fake.mouse.y, 31);
  // Units 0 to 7 fall in cell 1 and unit 8 begins cell 2; at the far end 639 / 8 + 1 = 80 in whole
  // numbers.
  EXPECT_EQ(CellOf(0, 0).column, 1);
  EXPECT_EQ(CellOf(7, 7).row, 1);
  EXPECT_EQ(CellOf(8, 15).column, 2);
  EXPECT_EQ(CellOf(8, 15).row, 2);
  EXPECT_EQ(CellOf(639, 199).column, 80);
  EXPECT_EQ(CellOf(639, 199).row, 25);
  rig.fake.mouse.presses[1] = 3;
  EXPECT_TRUE(mouse.Pressed(1));
  EXPECT_FALSE(mouse.Pressed(1));  // the count was reset by the query
}

TEST(UpperCaseTest, OnlyAsciiLettersChange) {
  EXPECT_EQ(UpperCase("chain.txt"), "CHAIN.TXT");
  // The byte 0x84 lies outside ASCII and must pass unchanged. The z is not a hex digit, so the
  // escape ends before it and the letter is converted.
  EXPECT_EQ(UpperCase("C:\\bbs\\x-1 \x84z"), "C:\\BBS\\X-1 \x84Z");
  EXPECT_EQ(UpperCase(""), "");
}

TEST(FileExistsTest, FindsFilesAndFoldersWithoutRegardToCase) {
  const TempFolder folder;
  const std::filesystem::path dir = folder.Path();
  std::filesystem::create_directories(dir / "Sub");
  // The name on disk has mixed case and the search below uses capitals, so on a case-sensitive
  // file system a plain lookup would miss it.
  std::ofstream(dir / "TavDor.Cfg") << "x";
  const std::string d = dir.string();
  EXPECT_TRUE(FileExists(d + "/TAVDOR.CFG"));
  // Sub holds no files, so the pattern has to succeed for an empty folder too, and backslashes
  // have to work as separators.
  EXPECT_TRUE(FileExists(d + "\\sub\\*.*"));
  EXPECT_TRUE(FileExists(d + "/SUB"));
  // Under a folder that does not exist the same pattern finds nothing, which is what makes it
  // usable as a test for the folder.
  EXPECT_FALSE(FileExists(d + "/nosuch/*.*"));
  EXPECT_FALSE(FileExists(d + "/nosuch.cfg"));
}

}  // namespace

/*
 * Feeds the bytes that SysopScreen renders into a terminal emulator and checks that the emulator
 * ends up showing what video memory holds. A test builds its own Rig, usually fills the fake's
 * video memory, renders, then compares the emulated screen cell by cell or looks at the bytes
 * themselves. Rendering also updates the screen's record of what the terminal shows, so tests of
 * updates render once to set that baseline before they change anything.
 */
#include "platform/sysop_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "platform/fake_platform.h"
#include "platform/terminal_emulator_test_support.h"

namespace platform {
namespace {

struct Rig {
  // Declared before the screen because members are built in this order and the screen keeps
  // references into the fake.
  FakePlatform fake;
  SysopScreen screen{fake.video, fake.console};

  std::string Render() {
    std::string out;
    screen.Render(out);
    return out;
  }
  // Fills characters and attributes alike. A fixed seed gives the same bytes on each run, so a
  // failure can be repeated.
  void Randomize(unsigned seed) {
    std::mt19937 rng(seed);
    for (auto& b : fake.video.bytes) b = static_cast<uint8_t>(rng());
  }
};

class FullRepaintTest : public testing::TestWithParam<bool> {};

TEST_P(FullRepaintTest, ShowsEveryCellAndPlacesTheCursor) {
  Rig rig;
  rig.Randomize(1);
  rig.fake.console.GotoXY(17, 9);
  Emulator term(80, 25, GetParam());
  term.Feed(rig.Render());
  ExpectSameScreen(term, rig.fake.video);
  // The console counts columns and rows from 1, the emulator from 0: GotoXY(17, 9) is expected at
  // column 16, row 8.
  EXPECT_EQ(term.Cursor().col, 16);
  EXPECT_EQ(term.Cursor().row, 8);
}

// With automatic wrap on or off, writing the last cell never scrolls the screen.
INSTANTIATE_TEST_SUITE_P(Autowrap, FullRepaintTest, testing::Bool());

TEST(SysopScreenTest, ChangedCellsAloneAreSent) {
  Rig rig;
  rig.Randomize(2);
  Emulator term(80, 25, false);
  const std::string full = rig.Render();
  term.Feed(full);
  std::mt19937 rng(3);
  for (int i = 0; i < 12; ++i) {
    // An even offset is a cell's character byte and the next one its attribute. Offsets may
    // repeat, so at most twelve of the 2000 cells change.
    const int offset = static_cast<int>(rng() % 2000) * 2;
    rig.fake.video.bytes[offset] = static_cast<uint8_t>(rng());
    rig.fake.video.bytes[offset + 1] = static_cast<uint8_t>(rng());
  }
  const std::string changes = rig.Render();
  term.Feed(changes);
  ExpectSameScreen(term, rig.fake.video);
  EXPECT_GT(changes.size(), 0u);
  // Twelve cells must cost less than a tenth of the full repaint, which a render that sent
  // everything again would fail.
  EXPECT_LT(changes.size() * 10, full.size());
}

TEST(SysopScreenTest, UnchangedScreenSendsNothing) {
  Rig rig;
  rig.Randomize(4);
  // The output is dropped on purpose: this render only records the screen as shown, so the next
  // has nothing to send.
  rig.Render();
  EXPECT_EQ(rig.Render(), "");
  rig.fake.video.Char(5, 5) = rig.fake.video.Char(5, 5);  // written with the same value
  EXPECT_EQ(rig.Render(), "");
}

TEST(SysopScreenTest, CursorMoveAloneSendsOnlyTheMove) {
  Rig rig;
  Emulator term(80, 25, false);
  term.Feed(rig.Render());
  rig.fake.console.GotoXY(40, 20);
  const std::string move = rig.Render();
  // The sequence puts the row first, so GotoXY(40, 20) becomes 20;40.
  EXPECT_EQ(move, "\x1b[20;40H");
  term.Feed(move);
  EXPECT_EQ(term.Cursor().col, 39);
  EXPECT_EQ(term.Cursor().row, 19);
}

// PC and ANSI colours number red and blue the other way round. Attribute 1Eh has foreground 14,
// which is 6 plus bright and so ANSI 3 + 8 = 11, and background 1, which is ANSI 4.
TEST(SysopScreenTest, AttributesBecomeSgrColours) {
  const struct {
    uint8_t attr;
    int fg, bg;
    bool blink;
  } cases[] = {
      {0x07, 7, 0, false},  {0x0F, 15, 0, false}, {0x1E, 11, 4, false}, {0x70, 0, 7, false},
      {0x4F, 15, 1, false}, {0x8C, 9, 0, true},   {0xF0, 0, 7, true},   {0x31, 4, 6, false},
      {0x2A, 10, 2, false}, {0x5D, 13, 5, false}, {0x06, 3, 0, false},  {0xE9, 12, 3, true},
  };
  Rig rig;
  for (size_t i = 0; i < std::size(cases); ++i) {
    rig.fake.video.Char(static_cast<int>(i) + 1, 1) = 'X';
    rig.fake.video.Attr(static_cast<int>(i) + 1, 1) = cases[i].attr;
  }
  Emulator term(80, 25, false);
  term.Feed(rig.Render());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const VTermScreenCell cell = term.Cell(static_cast<int>(i) + 1, 1);
    EXPECT_EQ(Index(cell.fg), cases[i].fg) << "attribute " << int(cases[i].attr);
    EXPECT_EQ(Index(cell.bg), cases[i].bg) << "attribute " << int(cases[i].attr);
    EXPECT_EQ(cell.attrs.blink != 0, cases[i].blink) << "attribute " << int(cases[i].attr);
  }
}

// Video memory may hold any byte (a caller's text ends up there): none reaches the terminal
// as a control character; every ESC is one of the mirror's own CSI sequences.
TEST(SysopScreenTest, NoByteOfVideoMemoryReachesTheTerminalRaw) {
  Rig rig;
  for (int i = 0; i < 2000; ++i) {
    // The cast wraps at 256, so the 2000 cells hold each byte value at least seven times.
    rig.fake.video.bytes[i * 2] = static_cast<uint8_t>(i);
    rig.fake.video.bytes[i * 2 + 1] = 0x07;
  }
  const std::string out = rig.Render();
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(out[i]);
    if (b == 0x1B) {
      ASSERT_LT(i + 1, out.size());
      EXPECT_EQ(out[i + 1], '[') << "at " << i;
    } else {
      // Bytes from 80h up are let through, since the UTF-8 form of the glyphs is made of them.
      EXPECT_FALSE(b < 0x20 || b == 0x7F) << "control byte " << int(b) << " at " << i;
    }
  }
}

TEST(SysopScreenTest, SmallerTerminalGetsTheTopLeftWithoutScrolling) {
  Rig rig;
  rig.Randomize(5);
  // Outside the 40 by 10 terminal set below, so the cursor has to be held at its last column and
  // row.
  rig.fake.console.GotoXY(70, 22);
  rig.screen.SetSize(40, 10);
  Emulator term(40, 10, true);
  term.Feed(rig.Render());
  ExpectSameScreen(term, rig.fake.video, 40, 10);
  EXPECT_EQ(term.Cursor().col, 39);  // the cursor kept on the terminal
  EXPECT_EQ(term.Cursor().row, 9);
}

TEST(SysopScreenTest, InvalidatedScreenIsRepaintedWhole) {
  Rig rig;
  rig.Randomize(6);
  Emulator term(80, 25, false);
  term.Feed(rig.Render());
  // Changes text, colour and cursor behind the renderer's back, so the repaint can assume none of
  // them.
  term.Feed("\x1b[3;3Hsomething else\x1b[44m\x1b[10;1Hwritten over");
  EXPECT_EQ(rig.Render(), "");  // the mirror cannot know
  rig.screen.Invalidate();
  term.Feed(rig.Render());
  ExpectSameScreen(term, rig.fake.video);
}

}  // namespace
}  // namespace platform

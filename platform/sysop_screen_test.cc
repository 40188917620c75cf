#include "platform/sysop_screen.h"

#include <vterm.h>

#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/fake_platform.h"

namespace platform {
namespace {

// A terminal emulator fed with what the mirror writes.
class Emulator {
 public:
  Emulator(int columns, int rows, bool autowrap) : vt_(vterm_new(rows, columns), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
    if (!autowrap) Feed("\x1b[?7l");
  }
  void Feed(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
  // The character byte the cell shows (a blank reads as 20h).
  int Byte(int column, int row) const {
    const uint32_t ch = Cell(column, row).chars[0];
    return ch == 0 ? 0x20 : UnicodeToCp437(ch);
  }
  VTermPos Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_;
};

int Index(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

// The ANSI colour index the terminal should show for a PC colour number.
int AnsiIndex(int pc) {
  static const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return order[pc & 7] + (pc & 8);
}

struct Rig {
  FakePlatform fake;
  SysopScreen screen{fake.video, fake.console};

  std::string Render() {
    std::string out;
    screen.Render(out);
    return out;
  }
  void Randomize(unsigned seed) {
    std::mt19937 rng(seed);
    for (auto& b : fake.video.bytes) b = static_cast<uint8_t>(rng());
  }
};

// Every cell of the emulator shows what video memory holds, colours and blink included.
void ExpectSameScreen(const Emulator& term, const VideoMemory& video, int columns = 80,
                      int rows = 25) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const uint8_t ch = video.Char(column, row);
      const uint8_t attr = video.Attr(column, row);
      const VTermScreenCell cell = term.Cell(column, row);
      ASSERT_EQ(term.Byte(column, row), ch == 0 ? 0x20 : ch) << column << "," << row;
      ASSERT_EQ(Index(cell.fg), AnsiIndex(attr & 0x0F)) << column << "," << row;
      ASSERT_EQ(Index(cell.bg), AnsiIndex((attr >> 4) & 0x07)) << column << "," << row;
      ASSERT_EQ(cell.attrs.blink != 0, (attr & 0x80) != 0) << column << "," << row;
      ASSERT_EQ(cell.attrs.bold, 0u);
    }
  }
}

class FullRepaintTest : public testing::TestWithParam<bool> {};

TEST_P(FullRepaintTest, ShowsEveryCellAndPlacesTheCursor) {
  Rig rig;
  rig.Randomize(1);
  rig.fake.console.GotoXY(17, 9);
  Emulator term(80, 25, GetParam());
  term.Feed(rig.Render());
  ExpectSameScreen(term, rig.fake.video);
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
    const int offset = static_cast<int>(rng() % 2000) * 2;
    rig.fake.video.bytes[offset] = static_cast<uint8_t>(rng());
    rig.fake.video.bytes[offset + 1] = static_cast<uint8_t>(rng());
  }
  const std::string changes = rig.Render();
  term.Feed(changes);
  ExpectSameScreen(term, rig.fake.video);
  EXPECT_GT(changes.size(), 0u);
  EXPECT_LT(changes.size() * 10, full.size());
}

TEST(SysopScreenTest, UnchangedScreenSendsNothing) {
  Rig rig;
  rig.Randomize(4);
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
  EXPECT_EQ(move, "\x1b[20;40H");
  term.Feed(move);
  EXPECT_EQ(term.Cursor().col, 39);
  EXPECT_EQ(term.Cursor().row, 19);
}

TEST(SysopScreenTest, AttributesBecomeSgrColours) {
  const struct {
    uint8_t attr;
    int fg, bg;
    bool blink;
  } cases[] = {
      {0x07, 7, 0, false},   {0x0F, 15, 0, false},  {0x1E, 11, 4, false}, {0x70, 0, 7, false},
      {0x4F, 15, 1, false},  {0x8C, 9, 0, true},    {0xF0, 0, 7, true},   {0x31, 4, 6, false},
      {0x2A, 10, 2, false},  {0x5D, 13, 5, false},  {0x06, 3, 0, false},  {0xE9, 12, 3, true},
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
      EXPECT_FALSE(b < 0x20 || b == 0x7F) << "control byte " << int(b) << " at " << i;
    }
  }
}

TEST(SysopScreenTest, SmallerTerminalGetsTheTopLeftWithoutScrolling) {
  Rig rig;
  rig.Randomize(5);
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
  term.Feed("\x1b[3;3Hsomething else\x1b[44m\x1b[10;1Hwritten over");
  EXPECT_EQ(rig.Render(), "");  // the mirror cannot know
  rig.screen.Invalidate();
  term.Feed(rig.Render());
  ExpectSameScreen(term, rig.fake.video);
}

}  // namespace
}  // namespace platform

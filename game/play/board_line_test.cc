// The board as the caller's terminal shows it: the bytes the door sent down the line, read by
// a real terminal emulator (libvterm) after the code page 437 step of a BBS terminal, must
// show the same board as the sysop's local screen.
#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>
#include <string_view>

#include "game/play/board_screen.h"
#include "game/play/play_test_support.h"
#include "codec/cp437.h"

namespace {

using Mode = PlayFixture::Mode;

class CallersTerminal {
 public:
  CallersTerminal() : vt_(vterm_new(25, 80), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
  }

  // A BBS terminal shows every byte as its code page 437 glyph except the controls it obeys.
  void Receive(std::string_view bytes) {
    std::string utf8;
    for (char c : bytes) {
      const uint8_t b = static_cast<uint8_t>(c);
      if (b == 7 || b == 8 || b == 10 || b == 13 || b == 27) {
        utf8.push_back(c);
      } else {
        platform::AppendUtf8(utf8, platform::Cp437ToUnicode(b));
      }
    }
    vterm_input_write(vt_.get(), utf8.data(), utf8.size());
  }

  VTermScreenCell Cell(int column, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
  int Byte(int column, int row) const {
    const uint32_t ch = Cell(column, row).chars[0];
    return ch == 0 ? ' ' : platform::UnicodeToCp437(ch);
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_;
};

// A terminal colour as a PC colour number: the ANSI order mapped back, bold as bright, as
// ANSI-BBS terminals show it.
int PcColour(const VTermColor& c, bool bold, int fallback) {
  static const int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (!VTERM_COLOR_IS_INDEXED(&c)) return fallback;
  const int index = c.indexed.idx;
  return kPc[index & 7] + ((index & 8) || bold ? 8 : 0);
}

TEST(BoardOnTheLine, TheCallersScreenShowsTheSameBoardAsTheLocalScreen) {
  for (uint8_t variant : {kBackgammon, kAceyDeucey}) {
    PlayFixture f(Mode::kRemote);
    GameState& g = f.game;
    g.Variant = variant;
    g.Board.Clear();
    if (variant == kAceyDeucey) {
      g.Board[Start1] = 11;
      g.Board[Start2] = -12;
      g.Board[2] = 4;
      g.Board[20] = -3;
    } else {
      const int pips[][2] = {{1, 2},   {12, 9},  {17, 3}, {25, 1}, {-1, 0},
                             {24, -2}, {13, -5}, {8, -3}, {6, -4}, {26, -1}};
      for (const auto& p : pips) g.Board[p[0]] = static_cast<int16_t>(p[1]);
    }
    g.Die1 = 4;
    g.Die2 = 4;
    f.board.DrawBoardFrame();
    f.board.DrawAllPips(g.Player1.Color, g.Player2.Color);
    f.board.ShowDice();
    f.board.ShowArrowHelp();
    g.Player1.Cursor = 12;
    f.door.SetColor(12, 0);
    f.board.DrawFromCursor();
    g.Player1.Cursor = 16;
    f.door.SetColor(14, 0);
    f.board.DrawToCursor();
    g.SideToMove = -1;
    g.Player2.Cursor = Bar2;
    f.board.DrawFromCursor();  // blinking white on the line's dark grey
    f.serial.hardware.Flush();

    CallersTerminal terminal;
    terminal.Receive(f.Line().sent);
    int checked = 0;
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const uint8_t ch = f.Char(column, row);
        const uint8_t attr = f.Attr(column, row);
        const VTermScreenCell cell = terminal.Cell(column, row);
        const std::string at = std::to_string(column) + "," + std::to_string(row);
        ASSERT_EQ(terminal.Byte(column, row), ch == 0 ? ' ' : ch) << at;
        ASSERT_EQ(PcColour(cell.bg, false, 0), (attr >> 4) & 7) << at;
        if (ch == ' ' || ch == 0) continue;
        ASSERT_EQ(PcColour(cell.fg, cell.attrs.bold, 7), attr & 0x0F) << at;
        ASSERT_EQ(cell.attrs.blink != 0, (attr & 0x80) != 0) << at;
        ++checked;
      }
    }
    EXPECT_GT(checked, 500) << "the board's visible cells";
  }
}

}  // namespace

// The board screen's frame: title, border, point columns, labels, dice boxes, HOME letters.
#include "game/play/board_screen.h"

#include <string>

namespace {

constexpr uint8_t kMagenta = 5, kCyan = 3, kWhite = 15, kYellow = 14;

// Taken as int, since a code such as 205 in a braced list would not fit a signed char; the cast
// keeps its bit pattern as one code page 437 byte.
std::string Chars(std::initializer_list<int> codes) {
  std::string text;
  for (int c : codes) text.push_back(static_cast<char>(c));
  return text;
}

std::string Repeat(int code, int n) { return std::string(n, static_cast<char>(code)); }

// A horizontal border from column 25 to 77: the corners, the two column joins (home column
// and middle), and the joins of the cyan point separators.
std::string Border(int left, int join, int tick, int right) {
  const std::string three = Repeat(205, 3);
  std::string half;
  // Five times three bars and a tick, then three more bars, make 23 columns. With the left corner
  // at 25 the joins land on 29 and 53 and the right corner on 77. PointColumns has the same width,
  // so ticks and separators line up.
  for (int i = 0; i < 5; ++i) half += three + Chars({tick});
  half += three;
  return Chars({left}) + three + Chars({join}) + half + Chars({join}) + half + Chars({right});
}

// Columns 30 to 52 (or 54 to 76) of a point row: six point columns and their separators.
std::string PointColumns() {
  std::string text;
  for (int i = 0; i < 5; ++i) text += "   " + Chars({179});
  return text + "   ";
}

const std::string kMargin(24, ' ');

}  // namespace

BoardScreen::BoardScreen(Door& door, GameState& game) : door_(door), game_(game) {}

// Column and row count from 1. The colour stays set afterwards, which the lower rows of the dice
// boxes depend on.
void BoardScreen::WriteAt(int column, int row, uint8_t foreground, uint8_t background,
                          std::string_view text) {
  door_.GotoXY(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
  door_.SetColor(foreground, background);
  door_.Write(text);
}

// Rows down to the bottom border come from WriteLn alone: title on 1, borders on 3, 11 and 19,
// point rows between. One line more or less would shift the frame away from board_layout's fixed
// places. The screen is cleared here, so pips must be drawn afterwards.
void BoardScreen::DrawBoardFrame() {
  door_.SetColor(kYellow, 0);
  door_.ClrScr();
  door_.GotoXY(1, 1);
  if (game_.Variant == 1) {
    door_.WriteLn(std::string(28, ' ') + "A C E Y - D E U C E Y" + std::string(6, ' ') +
                  "Ver. 2.52" + std::string(14, ' '));
  } else {
    door_.WriteLn(std::string(29, ' ') + "B A C K G A M M O N" + std::string(6, ' ') + "Ver. 2.52" +
                  std::string(15, ' '));
  }
  door_.WriteLn("");

  door_.SetColor(kMagenta, 0);
  door_.WriteLn(kMargin + Border(201, 203, 209, 187));
  auto pointRow = [this] {
    door_.Write(kMargin + Chars({186}) + "   " + Chars({186}));
    door_.SetColor(kCyan, 0);
    door_.Write(PointColumns());
    door_.SetColor(kMagenta, 0);
    door_.Write(Chars({186}));
    door_.SetColor(kCyan, 0);
    door_.Write(PointColumns());
    door_.SetColor(kMagenta, 0);
    door_.WriteLn(Chars({186}));
  };
  for (int i = 0; i < 7; ++i) pointRow();
  // Both branches write seven columns; with the 17 of the bar caption they fill the 24 that
  // kMargin takes in the other frame rows, and both leave magenta set for the border.
  if (game_.Variant == 1) {
    door_.SetColor(kWhite, 0);
    door_.Write("  Start");
    door_.SetColor(kMagenta, 0);
  } else {
    door_.Write("       ");
  }
  door_.WriteLn("    <ON BAR>     " + Border(204, 206, 216, 185));
  for (int i = 0; i < 7; ++i) pointRow();
  door_.WriteLn(kMargin + Border(200, 202, 207, 188));

  auto label = [this](int row, const char* text, const std::string& name, uint8_t colour) {
    door_.GotoXY(3, static_cast<uint8_t>(row));
    door_.SetColor(kWhite, 0);
    door_.WriteLn(text);
    door_.GotoXY(3, static_cast<uint8_t>(row + 1));
    door_.SetColor(colour, 0);
    door_.WriteLn(name);
  };
  label(5, "Player 2", game_.Player2.Name, game_.Player2.Color);
  label(16, "Player 1", game_.Player1.Name, game_.Player1.Color);

  const std::string box = Repeat(196, 3);
  WriteAt(45, 21, kWhite, 0,
          Chars({218}) + box + Chars({191}) + "     " + Chars({218}) + box + Chars({191}));
  door_.GotoXY(45, 22);
  door_.Write(Chars({179}) + "   " + Chars({179}) + "     " + Chars({179}) + "   " + Chars({179}));
  door_.GotoXY(45, 23);
  door_.Write(Chars({192}) + box + Chars({217}) + "     " + Chars({192}) + box + Chars({217}));

  DrawHomeLetters();
}

// The letters stand in the middle of the home stacks' three columns. Player 2's, on rows 5 to 8,
// share their cells with pips 2 to 5 of slot 0, so DrawAllPips calls this last to put them back on
// top.
void BoardScreen::DrawHomeLetters() {
  static const char* const kLetters[4] = {"H", "O", "M", "E"};
  door_.SetColor(game_.Player2.Color, 0);
  for (int i = 0; i < 4; ++i) {
    door_.GotoXY(27, static_cast<uint8_t>(5 + i));
    door_.Write(kLetters[i]);
  }
  door_.SetColor(game_.Player1.Color, 0);
  for (int i = 0; i < 4; ++i) {
    door_.GotoXY(27, static_cast<uint8_t>(13 + i));
    door_.Write(kLetters[i]);
  }
}

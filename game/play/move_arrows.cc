// The board screen's move cursors (the FROM and TO arrows, the bar and START prompts) and the
// arrow-key help. An arrow takes the colour its caller has just set.
#include <algorithm>
#include <string>

#include "game/play/board_layout.h"
#include "game/play/board_screen.h"

namespace bl = board_layout;

namespace {

// The START box's arrows: above player 1's count, below player 2's.
constexpr bl::Place kStart1Arrow{6, 8};
constexpr bl::Place kStart2Arrow{6, 14};

}  // namespace

void BoardScreen::DrawFromCursor() {
  const int c = game_.SideCursor();
  if (c == Bar1 || c == Bar2) {
    WriteAt(1, 22, 15, 8, " From <BAR>   ");
  } else if (c == Start1 || c == Start2) {
    WriteAt(1, 22, 15, 0, " From START ");
    const bl::Place at = c == Start1 ? kStart1Arrow : kStart2Arrow;
    const char arrow = static_cast<char>(c == Start1 ? bl::kArrowDown : bl::kArrowUp);
    WriteAt(at.column, at.row, 12, 8, std::string(1, arrow));
  } else if (c >= 0 && c <= 25) {
    const bl::Place at = bl::ArrowPlace(c);
    door_.GotoXY(static_cast<uint8_t>(at.column), static_cast<uint8_t>(at.row));
    door_.Write(std::string(1, static_cast<char>(bl::ArrowGlyph(c))));
  }
}

void BoardScreen::EraseFromCursor() {
  const int c = game_.SideCursor();
  if (c == Start1 || c == Start2) {
    WriteAt(1, 22, 15, 0, std::string(16, ' '));
    const bl::Place at = c == Start1 ? kStart1Arrow : kStart2Arrow;
    door_.GotoXY(static_cast<uint8_t>(at.column), static_cast<uint8_t>(at.row));
    door_.Write(" ");
  } else if (c == Bar1 || c == Bar2) {
    door_.GotoXY(1, 22);
    door_.Write(std::string(16, ' '));
  } else if (c >= 0 && c <= 25) {
    const bl::Place at = bl::ArrowPlace(c);
    door_.GotoXY(static_cast<uint8_t>(at.column), static_cast<uint8_t>(at.row));
    door_.Write(" ");
  }
}

// A destination beyond a home (a bear-off past it) shows at that home's column.
void BoardScreen::DrawToCursor() {
  const int c = std::clamp<int>(game_.SideCursor(), 0, 25);
  const bl::Place at = bl::ArrowPlace(c);
  door_.GotoXY(static_cast<uint8_t>(at.column), static_cast<uint8_t>(at.row));
  door_.Write(std::string(1, static_cast<char>(bl::ArrowGlyph(c))));
}

void BoardScreen::EraseToCursor() {
  const int c = std::clamp<int>(game_.SideCursor(), 0, 25);
  const bl::Place at = bl::ArrowPlace(c);
  door_.GotoXY(static_cast<uint8_t>(at.column), static_cast<uint8_t>(at.row));
  door_.Write(" ");
}

void BoardScreen::ShowArrowHelp() {
  WriteAt(60, 21, 14, 0, "  Use Arrow Keys ");
  WriteAt(60, 22, 13, 0, " <Enter>=Select");
  WriteAt(60, 23, 12, 0, " <SpaceBar>=Unselect");
}

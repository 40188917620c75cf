// The board screen's dice: the tumbling roll, the figures, the roll's label and the blank of a
// used die.
#include <string>

#include "door/door_text.h"
#include "game/play/board_layout.h"
#include "game/play/board_screen.h"
#include "game/rules/board_setup.h"

namespace bl = board_layout;

namespace {

constexpr uint8_t kWhite = 15, kYellow = 14;
const std::string kBar(1, static_cast<char>(bl::kThinVertical));

}  // namespace

void BoardScreen::RollDice() {
  // Writes in the colour set last, so one SetColor serves a whole run of figures.
  auto figure = [this](bl::Place at, const std::string& text) {
    door_.GotoXY(static_cast<uint8_t>(at.column), static_cast<uint8_t>(at.row));
    door_.WriteLn(text);
  };
  // Draws die 1 before die 2. RollDice calls this three times and so takes six values from the
  // random source, which matters to anything that scripts or seeds it.
  auto rollBoth = [this] {
    game_.Die1 = RollDie(door_.Platform().random);
    game_.Die2 = RollDie(door_.Platform().random);
  };
  // Only the last of the three rolls counts; the ones before it only turn the figures.
  door_.SetColor(kWhite, 0);
  figure(bl::kDie1, "/");
  figure(bl::kDie2, "\\");
  figure(bl::kDie1, kBar);
  rollBoth();
  figure(bl::kDie2, kBar);
  figure(bl::kDie1, "\\");
  figure(bl::kDie2, "/");
  rollBoth();
  figure(bl::kDie1, kBar);
  figure(bl::kDie2, kBar);
  door_.SetColor(kYellow, 0);
  rollBoth();
  figure(bl::kDie1, NumberText(game_.Die1));
  figure(bl::kDie2, NumberText(game_.Die2));
  if (game_.Die1 == game_.Die2) {
    WriteAt(bl::kRollLabel.column, bl::kRollLabel.row, kWhite, 0, "   DOUBLES    ");
  }
  // Two dice add up to 3 only as 1 and 2, in either order, so this label and the doubles one never
  // meet.
  if (game_.Die1 + game_.Die2 == 3 && game_.Variant == 1) {
    WriteAt(bl::kRollLabel.column, bl::kRollLabel.row, kWhite, 0, " Acey-Deucey ");
  }
}

// Puts the current dice back without rolling, as the redraw after a chat needs.
void BoardScreen::ShowDice() {
  door_.SetColor(kYellow, 0);
  door_.GotoXY(static_cast<uint8_t>(bl::kDie1.column), static_cast<uint8_t>(bl::kDie1.row));
  door_.WriteLn(NumberText(game_.Die1));
  door_.GotoXY(static_cast<uint8_t>(bl::kDie2.column), static_cast<uint8_t>(bl::kDie2.row));
  door_.WriteLn(NumberText(game_.Die2));
  if (game_.Die1 == game_.Die2) {
    WriteAt(bl::kRollLabel.column, bl::kRollLabel.row, kWhite, 0, "   DOUBLES    ");
  }
}

// Blanks the figure only; the die's value in the game state is left alone. Any number other than 1
// means die 2.
void BoardScreen::DieUsed(int die) {
  const bl::Place at = die == 1 ? bl::kDie1 : bl::kDie2;
  door_.GotoXY(static_cast<uint8_t>(at.column), static_cast<uint8_t>(at.row));
  door_.WriteLn(" ");
}

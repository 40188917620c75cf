/*
 * Writes the move prompts at fixed places, padded with spaces so that each wipes what the one
 * before left on its row.
 */
#include "game/play/move_prompts.h"

#include <string>

void ShowFromPrompt(Door& door) {
  door.GotoXY(1, 22);
  door.SetColor(15, 0);
  door.Write(std::string(17, ' '));
  door.GotoXY(1, 23);
  door.Write(" Move Pip");
  door.SetColor(10, 0);
  door.Write(" FROM...           ");
}

// Fills 29 columns against the FROM prompt's 28, so nothing of that remains. Row 22 is untouched,
// which keeps the bar label in view.
void ShowToPrompt(Door& door) {
  door.GotoXY(1, 23);
  door.SetColor(15, 0);
  door.Write(" Move Pip ");
  door.SetColor(14, 0);
  door.Write(" TO.....           ");
}

void ShowNoValidMoves(Door& door) {
  door.GotoXY(1, 22);
  door.SetColor(12, 8);
  door.Write(std::string(28, ' '));
  door.GotoXY(1, 23);
  door.Write(" NO Valid Moves      ");
  door.SendRemote("\a");
}

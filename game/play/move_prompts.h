#pragma once
// The prompts of a move on rows 22 and 23, the same for a human and the computer.
#include "door/door.h"

// Row 22 cleared, " Move Pip" and " FROM..." in light green on row 23; ends in light green.
void ShowFromPrompt(Door& door);
// " Move Pip " and " TO....." in yellow on row 23; ends in yellow.
void ShowToPrompt(Door& door);
// " NO Valid Moves" on a cleared row 22, with a beep on the caller's side only.
void ShowNoValidMoves(Door& door);

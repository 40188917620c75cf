#pragma once
// A human player's move with the arrow keys: the pip to move (FROM), then where it goes (TO);
// Enter locks each step, space or ESC unlocks the destination, K and M move the arrow along
// the row or switch the die. Player 1's keys come from the caller's line, the sysop's (as
// player 2) from the local keyboard.
#include <cstdint>

#include "game/play/board_screen.h"

// One move of the side to move. Either TurnOver comes back true and there is nothing to
// perform, or FromSlot and ToSlot hold the move (a point, a START slot, or for a bar entry
// the entry origin with EnteringFromBar set; the target within 0 to 25), its die used up.
void SelectMove(BoardScreen& board, int16_t& FromSlot, int16_t& ToSlot, bool& TurnOver);

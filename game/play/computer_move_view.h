#pragma once
// The computer's move as the players see it: the same FROM and TO prompts and arrows a human
// player gets, paced by short pauses, the pip chosen by the computer's decision (a bar entry
// without one).
#include <cstdint>

#include "game/play/board_screen.h"

// The same contract as SelectMove, for player 2 played by the computer.
void ComputerMove(BoardScreen& board, int16_t& FromSlot, int16_t& ToSlot, bool& TurnOver);

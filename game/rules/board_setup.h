#pragma once
// The dice and the built-in starting positions of a game: the standard backgammon position and
// acey-deucey's fifteen pips per side at START (a backgammon game may start from "Board.Dat"
// instead: game/play/board_file.h).
#include <cstdint>

#include "game/rules/game_state.h"
#include "platform/random_source.h"

// One die: 1 + round(5 r), halves up, so faces 1 and 6 come up half as often as 2 to 5.
uint8_t RollDie(platform::RandomSource& random);

// The built-in starting position of the variant on an emptied board.
void StartingPosition(uint8_t variant, BoardCounts& board);

#pragma once
// The colour choice before each game: the caller steps through a ring of colours for the
// caller's pips while the opponent's colour is shown beside it. A sysop who pressed F5 in the
// meantime then joins as player 2 and picks a colour at the local keyboard, never the caller's.
#include <cstdint>

#include "game/shell/game_context.h"

void ChooseColors(GameContext& context);

// One step of the caller's ring 2-7, 10-14 (right is +1, left -1).
uint8_t NextCallerColor(uint8_t colour, int step);
// One step of the sysop's ring 1-7, 9-14, passing over the caller's colour.
uint8_t NextSysopColor(uint8_t colour, int step, uint8_t callersColour);

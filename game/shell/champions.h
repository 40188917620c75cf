#pragma once
// The list of champions: the first 18 players of the rankings file with their percentage of
// games won, points won and games lost, closed by Enter.
#include "game/shell/game_context.h"

void ShowChampions(GameContext& context);

#pragma once
// The game's screens that the main menu starts: the colour choice (where the sysop may join),
// the games themselves, and the list of champions.
#include "game/shell/game_context.h"

void ChooseColors(GameContext& context);
void PlayGame(GameContext& context);
void ShowChampions(GameContext& context);

#pragma once
// The box over the board when a game ends: who won (and whether it was a gammon or a
// backgammon), the rankings file updated for the caller, and the play-again question whose
// answer No sets LeaveGame.
#include "game/rules/game_state.h"
#include "game/shell/game_context.h"

// What player 1's win is worth: 1, 2 when player 2 has borne off nothing (a gammon), 3 when
// player 2 also still has a pip on its bar or in player 1's home board (a backgammon).
int GameValue(const GameState& game);

// Player 1 (the caller) won.
void WinScreen(GameContext& context);
// Player 2 won, or the caller resigned against the computer. Against the sysop the blue box
// names the sysop as the winner.
void LoseScreen(GameContext& context);

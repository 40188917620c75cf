// Placeholders for the game's screens until they are written: each returns at once, so that
// the menu comes straight back. Delete this file when the real screens arrive.
#include "game/shell/game_entry_points.h"

void PlayGame(GameContext&) {}

#pragma once
// Everything the game's screens and turn loop ask of the rules, in one include.
#include "game/engine/board_observer.h"
#include "game/engine/board_setup.h"
#include "game/engine/computer_player.h"
#include "game/engine/cursor_scans.h"
#include "game/engine/game_state.h"
#include "game/engine/move_rules.h"

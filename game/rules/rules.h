#pragma once
// Everything the game's screens and turn loop ask of the rules, in one include.
#include "game/rules/board_observer.h"
#include "game/rules/board_setup.h"
#include "game/rules/computer_player.h"
#include "game/rules/cursor_scans.h"
#include "game/rules/game_state.h"
#include "game/rules/move_rules.h"

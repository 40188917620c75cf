#pragma once
// What the game shell hands down to every screen of a call: the machine, the one door, the
// settings and the game state. All of them live for the whole run; the context only refers.
#include "config/config.h"
#include "door/door.h"
#include "game/engine/game_state.h"
#include "game/shell/unrecorded_results.h"
#include "platform/platform.h"

struct GameContext {
  platform::Platform& platform;
  Door& door;
  Config& config;
  GameState& game;
  // The results the rankings file could not take yet; none kept without it.
  UnrecordedResults* unrecorded = nullptr;
};

#pragma once
// What the game shell hands down to every screen of a call: the machine, the one door, the
// settings and the game state. All of them live for the whole run; the context only refers.
#include "config/config.h"
#include "door/door.h"
#include "game/rules/game_state.h"
#include "platform/platform.h"

struct GameContext {
  platform::Platform& platform;
  Door& door;
  Config& config;
  GameState& game;
};

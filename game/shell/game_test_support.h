#pragma once
// A game of the shell on the fake platform: the turns' fixture with the settings and the context
// the shell hands down, the real end screens in place of the recorded ones.
#include "config/config.h"
#include "game/play/turn_test_support.h"
#include "game/shell/end_screens.h"
#include "game/shell/game_context.h"

struct GameFixture : TurnFixture {
  Config config;
  GameContext context{platform, door, config, game};

  explicit GameFixture(Mode mode = Mode::kLocal) : TurnFixture(mode) {
    config.SysopName = "Jack Sysop";
  }
  void SysopIsPlayer2() {
    game.Player2.Name = config.SysopName;
    game.Player2.IsComputer = false;
  }
};

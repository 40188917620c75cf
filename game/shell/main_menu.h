#pragma once
// The main menu: the ANSI question, then the title screen and the caller's choice until the
// caller quits, the carrier is gone or the door is aborted.
#include <functional>
#include <string>

#include "game/shell/game_context.h"
#include "game/shell/game_entry_points.h"
#include "game/shell/league_champions.h"
#include "game/shell/node_play.h"

// The game screens the menu's choices start: the program's own by default; a test records.
struct MenuChoices {
  std::function<void(GameContext&)> chooseColors = ChooseColors;
  std::function<void(GameContext&)> playGame = PlayGame;
  std::function<void(GameContext&)> showChampions = ShowChampions;
  std::function<void(GameContext&)> showLeagueChampions = ShowLeagueChampions;
  std::function<void(GameContext&)> playAnotherCaller = PlayAnotherCaller;
};

void MainMenu(GameContext& context, const MenuChoices& choices = {});

// True when the rankings file holds a line whose name field, without its leading blanks, is
// exactly this name: a returning caller is spared the ANSI question.
bool CallerIsRanked(const std::string& userName);

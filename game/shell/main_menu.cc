#include "game/shell/main_menu.h"

#include <string>

#include "game/shell/instructions.h"
#include "game/shell/title_screen.h"

namespace {

// The menu's keys: a door in a league, or one whose callers play each other, has more items.
KeySet MenuKeys(bool league, bool nodePlay) {
  std::string keys = "ABIPQR";
  if (league) keys += 'L';
  if (nodePlay) keys += 'N';
  return MakeKeySet(keys);
}

// The ANSI question, unless the caller is known or local. False ends the menu at once.
bool CallerHasAnsi(Door& door) {
  if (CallerIsRanked(door.UserName) || door.Local) {
    door.Pause(1000);
    return true;
  }
  door.Write(" Are You Using ANSI Graphics ?? (Y/n) ");
  if (door.AskYesNo(false)) return true;
  door.WriteLn("");
  // The time check answers no for a caller without a minute left; the text tells the sysop why.
  if (door.MinutesLeft() < 1) {
    door.WriteLn(" Out of Time... or Door File Configuration Error..   ");
  } else {
    door.WriteLn(" Sorry. This Door Requires the Use of ANSI Graphics.... ");
  }
  door.Pause(3000);
  return false;
}

void Act(GameContext& context, const MenuChoices& choices, uint8_t key) {
  Door& door = context.door;
  GameState& game = context.game;
  auto play = [&] {
    ActivityScope playing(door, platform::CallActivity::kGame);
    choices.chooseColors(context);
    if (door.Online() && !door.Aborted) choices.playGame(context);
  };
  switch (key) {
    case 'P':
      // A game against the sysop then starts from B or A: the sysop joins at the colour choice.
      door.PageSysop();
      break;
    case 'B':
      door.WriteLn("");
      game.Variant = kBackgammon;
      play();
      break;
    case 'A':
      door.WriteLn("");
      game.Player2.Color = 9;
      game.Variant = kAceyDeucey;
      play();
      break;
    case 'R':
      choices.showChampions(context);
      break;
    case 'L':
      choices.showLeagueChampions(context);
      break;
    case 'N': {
      ActivityScope playing(door, platform::CallActivity::kGame);
      choices.playAnotherCaller(context);
      break;
    }
    case 'I':
      ShowInstructions(door);
      break;
    default:  // Q ends the loop
      break;
  }
}

}  // namespace

void MainMenu(GameContext& context, const MenuChoices& choices) {
  Door& door = context.door;
  GameState& game = context.game;
  door.UpdateStatusLine();
  door.WriteLn("");
  door.WriteLn(" Tavlux And Acey-Deucey  Ver. 2.52");
  const bool nodePlay = context.config.Settings.NodePlay;
  if (CallerHasAnsi(door)) {
    const bool league = LeagueConfigured();
    const KeySet menuKeys = MenuKeys(league, nodePlay);
    uint8_t key;
    do {
      if (door.Online() && !door.Aborted) {
        TitleScreen(door, {.nodePlay = nodePlay, .league = league});
      }
      // A game against the sysop never carries over into the next one.
      game.Player2.IsComputer = true;
      game.Player2.Name = "COMPUTER";
      game.SideToMove = 1;
      door.SetColor(15, 0);
      door.WriteLn("");
      door.Write(" Selection? =>");
      key = door.GetMenuKey(menuKeys);
      if (door.ChatRequested) {
        door.Chat();
      } else if (door.Online() && !door.Aborted) {
        Act(context, choices, key);
      }
    } while (key != 'Q' && door.Online() && !door.Aborted);
  }
  if (door.Aborted) {
    door.SetColor(15, 0);
    door.ClrScr();
  }
  door.UpdateStatusLine();
}

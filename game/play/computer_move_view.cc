#include "game/play/computer_move_view.h"

#include <algorithm>

#include "game/rules/computer_player.h"
#include "game/rules/cursor_scans.h"
#include "game/play/move_prompts.h"
#include "game/rules/move_rules.h"

namespace {

bool Playing(Door& door) { return door.Online() && !door.Aborted; }

// The long pauses only where the line is fast enough for the sysop's and caller's eyes to
// need them: locally, or above 2400 bits per second.
bool FastLine(Door& door) { return door.Local || door.GetBaud() > 2400; }

}  // namespace

void ComputerMove(BoardScreen& board, int16_t& FromSlot, int16_t& ToSlot, bool& TurnOver) {
  Door& door = board.GetDoor();
  GameState& game = board.Game();
  if (!Playing(door)) return;
  TurnOver = false;
  const bool race = IsRace(game);
  game.DieChoice = 1;
  TurnOver = !FirstMovable(game);
  if (TurnOver) {
    ShowNoValidMoves(door);
    door.Pause(3000);
    game.DoublesActive = false;
    return;
  }

  ShowFromPrompt(door);
  board.DrawFromCursor();
  door.Pause(35);
  game.EnteringFromBar = game.Player2.Cursor == Bar2;
  MoveCandidate best{};
  if (!game.EnteringFromBar) {
    best = ChooseComputerCandidate(game, race);
    board.EraseFromCursor();
    game.Player2.Cursor = best.From;
    door.SetColor(12, 0);
    board.DrawFromCursor();
    if (FastLine(door)) door.Pause(550);
    FromSlot = best.From;
  } else {
    // A bar entry is not scored: die 1 enters whenever its point is open.
    FromSlot = Home1;
    game.DieChoice = 1;
    ChooseDestination(game, FromSlot);
    if (game.Player2.Cursor == kNoDestination) {
      game.DieChoice = 2;
      ChooseDestination(game, FromSlot);
    }
  }

  ShowToPrompt(door);
  if (!game.EnteringFromBar) game.Player2.Cursor = best.To;
  board.DrawToCursor();
  door.Pause(150);
  if (FastLine(door)) door.Pause(300);

  ToSlot = static_cast<int16_t>(std::clamp<int>(game.Player2.Cursor, 0, 25));
  UseDie(game, RulesSource(FromSlot), ToSlot, &board);
}

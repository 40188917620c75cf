#include "game/play/select_move.h"

#include <algorithm>
#include <utility>

#include "game/rules/cursor_scans.h"
#include "game/play/move_prompts.h"
#include "game/rules/move_rules.h"
#include "game/play/wait_game_key.h"

namespace {

constexpr uint8_t kLightGreen = 10, kLightRed = 12;

const KeySet kFromKeys = MakeKeySet("\rKM");
const KeySet kToKeys = MakeKeySet("\r\x1b KM");

bool Playing(Door& door) { return door.Online() && !door.Aborted; }

// The destination offered from the source: die 1's if it has one, else die 2's.
void OfferDestination(GameState& game, int16_t source) {
  game.DieChoice = 1;
  ChooseDestination(game, source);
  if (game.SideCursor() == kNoDestination) {
    game.DieChoice = 2;
    ChooseDestination(game, source);
  }
}

// The other die's destination, or the same one again when the other die has none.
void SwitchDie(GameState& game, int16_t source) {
  game.DieChoice = static_cast<uint8_t>(3 - game.DieChoice);
  ChooseDestination(game, source);
  if (game.SideCursor() == kNoDestination) {
    game.DieChoice = static_cast<uint8_t>(3 - game.DieChoice);
    ChooseDestination(game, source);
  }
}

// After a chat the whole board comes back, with the FROM step's prompt and arrow.
void RedrawAfterChat(BoardScreen& board) {
  Door& door = board.GetDoor();
  GameState& game = board.Game();
  door.Chat();
  board.DrawBoardFrame();
  board.DrawAllPips(game.Player1.Color, game.Player2.Color);
  door.SetColor(kLightGreen, 0);
  board.DrawFromCursor();
  door.GotoXY(1, 23);
  door.SetColor(15, 0);
  door.Write(" Move Pip");
  door.SetColor(kLightGreen, 0);
  door.Write(" FROM...           ");
  board.ShowDice();
  board.DrawFromCursor();
}

// The FROM step: the arrow walks over the movable pips until Enter fixes one. M and K step
// to the next movable pip on the right or left of the screen row, whichever way the side's
// path runs there (player 2's path runs the other way, hence the exchange).
void ChooseSource(BoardScreen& board) {
  Door& door = board.GetDoor();
  GameState& game = board.Game();
  while (Playing(door)) {
    uint8_t key = WaitGameKey(door, game, kFromKeys);
    if (door.ChatRequested) {
      RedrawAfterChat(board);
      continue;
    }
    if (game.SideToMove == -1) {
      if (key == kKeyLeft) {
        key = kKeyRight;
      } else if (key == kKeyRight) {
        key = kKeyLeft;
      }
    }
    if (key == kKeyEnter) {
      door.SetColor(kLightRed, 0);
      board.DrawFromCursor();
      return;
    }
    if (key != kKeyLeft && key != kKeyRight) continue;
    board.EraseFromCursor();
    const bool upperRow = game.SideCursor() <= 12;
    if ((key == kKeyRight) == upperRow) {
      NextMovable(game);
    } else {
      PrevMovable(game);
    }
    door.SetColor(kLightGreen, 0);
    board.DrawFromCursor();
  }
}

enum class ToOutcome { kLocked, kUnlocked, kStopped };

// The TO step from the fixed source: Enter locks the move, space or ESC gives the pip back,
// K or M offers the other die's destination.
ToOutcome ChooseTarget(BoardScreen& board, int16_t source) {
  Door& door = board.GetDoor();
  GameState& game = board.Game();
  ShowToPrompt(door);
  OfferDestination(game, source);
  board.DrawToCursor();
  while (Playing(door)) {
    const uint8_t key = WaitGameKey(door, game, kToKeys);
    if (key == kKeySpace || key == kKeyEsc) {
      board.EraseToCursor();
      game.SideCursor() = source;
      board.EraseFromCursor();
      return ToOutcome::kUnlocked;
    }
    // A move is locked only onto a destination; without one Enter has nothing to confirm.
    if (key == kKeyEnter && game.SideCursor() != kNoDestination) {
      door.SetColor(kLightRed, 0);
      board.DrawToCursor();
      return ToOutcome::kLocked;
    }
    if (key == kKeyLeft || key == kKeyRight) {
      board.EraseToCursor();
      SwitchDie(game, source);
      board.DrawToCursor();
    }
  }
  return ToOutcome::kStopped;
}

}  // namespace

void SelectMove(BoardScreen& board, int16_t& FromSlot, int16_t& ToSlot, bool& TurnOver) {
  Door& door = board.GetDoor();
  GameState& game = board.Game();
  if (!Playing(door)) return;
  TurnOver = false;
  game.DieChoice = 1;
  TurnOver = !FirstMovable(game);
  if (TurnOver) {
    ShowNoValidMoves(door);
    door.Pause(2000);
    game.DoublesActive = false;
    return;
  }
  board.ShowArrowHelp();
  const int16_t start = game.SideCursor();
  const int16_t bar = game.SideToMove == 1 ? Bar1 : Bar2;

  for (;;) {
    game.SideCursor() = start;
    ShowFromPrompt(door);
    board.DrawFromCursor();
    game.EnteringFromBar = game.SideCursor() == bar;
    // From the bar there is nothing to choose: the TO step starts at once.
    if (!game.EnteringFromBar) ChooseSource(board);
    if (!Playing(door)) break;
    FromSlot = game.EnteringFromBar ? static_cast<int16_t>(game.SideCursor() + game.SideToMove)
                                    : game.SideCursor();
    const ToOutcome outcome = ChooseTarget(board, FromSlot);
    if (outcome == ToOutcome::kLocked) {
      ToSlot = static_cast<int16_t>(std::clamp<int>(game.SideCursor(), 0, 25));
      UseDie(game, RulesSource(FromSlot), ToSlot, &board);
      return;
    }
    if (outcome == ToOutcome::kStopped) break;
  }
  // The call ended before a move was locked: no unconfirmed move is made.
  TurnOver = true;
}

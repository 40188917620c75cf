#include "game/shell/end_screens.h"

#include <string>
#include <utility>

#include "game/shell/rankings_file.h"

namespace {

constexpr uint8_t kWhite = 15, kBlack = 0, kBlue = 1, kRed = 4;

// The 40-character double-line box at columns 30 to 69, rows 9 to 13, in the colour set.
void DrawBox(Door& door) {
  auto row = [&door](uint8_t y, int left, int fill, int right) {
    door.GotoXY(30, y);
    door.Write(std::string(1, static_cast<char>(left)) + std::string(38, static_cast<char>(fill)) +
               std::string(1, static_cast<char>(right)));
  };
  row(9, 201, 205, 187);
  for (uint8_t y = 10; y <= 12; ++y) row(y, 186, ' ', 186);
  row(13, 200, 205, 188);
}

void WriteAt(Door& door, uint8_t column, uint8_t row, const std::string& text) {
  door.GotoXY(column, row);
  door.Write(text);
}

// The roll prompt at the bottom left is wiped before the box goes up.
void WipeRollPrompt(Door& door) {
  door.GotoXY(1, 23);
  door.SetColor(kWhite, kBlack);
  door.Write(std::string(19, ' '));
}

// Keys typed while the last moves were played are no answer to the play-again question: the
// caller's line is purged, and in local mode the keyboard, where the player's keys wait.
void PurgeWaitingKeys(Door& door) {
  door.PurgeInput();
  if (door.Local) door.DiscardLocalKeys();
}

bool Recorded(GameContext& context, RankingOutcome outcome) {
  // A rankings file that cannot be written leaves the old one intact and the game goes on;
  // the sysop learns of it from the BBS's log, and the result is tried again later in the call.
  if (context.unrecorded != nullptr) {
    return context.unrecorded->Record(context.door.UserName, outcome);
  }
  UnrecordedResults once(context.platform.errors);
  return once.Record(context.door.UserName, outcome);
}

// The blue box of a win, with the given outcome recorded for the caller.
void BlueBox(GameContext& context, bool callerWon) {
  Door& door = context.door;
  GameState& game = context.game;
  WipeRollPrompt(door);
  const int value = GameValue(game);
  door.SetColor(kWhite, kBlue);
  DrawBox(door);
  if (game.Player2.IsComputer) {
    WriteAt(door, 31, 10, "            Y O U   W I N   ");
  } else {
    WriteAt(door, 31, 10, " " + game.Player1.Name + " W I N S  ");
  }
  if (value == 2) WriteAt(door, 31, 11, "             G A M M O N    ");
  if (value == 3) WriteAt(door, 31, 11, "         B A C K G A M M O N    ");
  WriteAt(door, 31, 12, "         Updating Rankings....  ");
  Recorded(context,
           callerWon ? RankingOutcome::Win(static_cast<uint16_t>(value)) : RankingOutcome::Loss());
  WriteAt(door, 31, 12, "  P l a y   A g a i n ? (Y / n) ");
  PurgeWaitingKeys(door);
  if (!door.AskYesNo(false)) game.LeaveGame = true;
}

}  // namespace

int GameValue(const GameState& game) {
  int value = 1;
  if (game.Board[Home2] >= 0) value = 2;
  if (value == 2) {
    bool behind = game.Board[Bar2] < 0;
    for (int point = 19; point <= 24; ++point) behind = behind || game.Board[point] < 0;
    if (behind) value = 3;
  }
  return value;
}

void WinScreen(GameContext& context) { BlueBox(context, true); }

void LoseScreen(GameContext& context) {
  Door& door = context.door;
  GameState& game = context.game;
  if (!game.Player2.IsComputer) {
    // The sysop's win is shown as a win of player 2 under player 1's heading.
    std::swap(game.Player1.Name, game.Player2.Name);
    BlueBox(context, false);
    std::swap(game.Player1.Name, game.Player2.Name);
    return;
  }
  WipeRollPrompt(door);
  door.SetColor(kWhite, kRed);
  DrawBox(door);
  WriteAt(door, 31, 10, "           Y O U   L O S E   ");
  WriteAt(door, 31, 12, "         Updating Rankings....  ");
  Recorded(context, RankingOutcome::Loss());
  WriteAt(door, 31, 12, "   P l a y   A g a i n ? (Y / n) ");
  PurgeWaitingKeys(door);
  if (!door.AskYesNo(false)) game.LeaveGame = true;
}

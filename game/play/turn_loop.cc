/*
 * Runs games one after another. PlayGame sets up the board, lets RollForStart settle who begins,
 * then calls PlayTurn for side 1 and side -1 in turn until the game ends. PlayTurn gets its dice
 * through TurnMenu, takes each move from SelectMove or ComputerMove and performs it with RemovePip
 * and AddPip. The steps share one GameState, whose GameOver and LeaveGame flags, tested together
 * with Playing, let a won game, a departure or a lost call end the loops from inside.
 */
#include "game/play/turn_loop.h"

#include <string>

#include "door/door_text.h"
#include "game/play/board_file.h"
#include "game/rules/board_setup.h"
#include "game/play/computer_move_view.h"
#include "game/rules/computer_player.h"
#include "game/play/local_text.h"
#include "game/rules/move_rules.h"
#include "game/play/select_move.h"
#include "game/play/turn_menu.h"
#include "game/play/wait_game_key.h"

namespace {

constexpr char kThinBar = static_cast<char>(179);
const KeySet kDoublesKeys = MakeKeySet("\rKM");
constexpr std::string_view kRollForStartPrompt = " ROLL For Start <ENTER> ";

bool Playing(Door& door) { return door.Online() && !door.Aborted; }

void WriteAt(Door& door, uint8_t column, uint8_t row, const std::string& text) {
  door.GotoXY(column, row);
  door.Write(text);
}

// Die figures are written with a line end, as the board screen writes them.
void ShowDie(Door& door, uint8_t column, int value) {
  door.GotoXY(column, 22);
  door.WriteLn(NumberText(value));
}

void ShowBothDice(Door& door, const GameState& game) {
  ShowDie(door, 47, game.Die1);
  ShowDie(door, 57, game.Die2);
}

// The state of one game that outlives a turn.
struct GameRun {
  // Set when the mover has no move to make. RollForStart also sets it when player 2 begins, so
  // player 1's first PlayTurn passes without a roll; PlayGame clears it after each turn, or the
  // other side would be skipped too.
  bool turnOver = false;
  // Set when the turn menu itself ended the game, so that neither the win nor the lose screen
  // follows. PlayGame clears it once GameWon finds the board unfinished.
  bool resignHandled = false;
};

bool MoverIsComputer(const GameState& game) {
  return game.SideToMove == -1 && game.Player2.IsComputer;
}

// One turn of the side in SideToMove.
void PlayTurn(PlayContext& play, GameRun& run) {
  BoardScreen& board = play.board;
  Door& door = board.GetDoor();
  GameState& game = board.Game();
  if (NoEntryPossible(game)) {
    // PlayTurn is also called for player 2 after player 1 has won or left, and then no message may
    // appear.
    if (!game.LeaveGame && !game.GameOver && Playing(door)) {
      door.GotoXY(1, 22);
      door.SetColor(12, 8);
      door.Write(std::string(28, ' '));
      WriteAt(door, 1, 23, " NO Valid Rolls      ");
      door.SendRemote("\a");
      door.Pause(2000);
    }
    return;
  }
  bool rollPending = true;
  while (!game.LeaveGame && !game.GameOver && Playing(door) && rollPending && !run.turnOver) {
    rollPending = false;
    if (game.SideToMove == 1) door.CheckTime();
    TurnMenu(play);
    if (game.GameOver) run.resignHandled = true;
    game.DoublesActive = game.Die1 == game.Die2;
    bool aceyBonus = game.Variant == kAceyDeucey && game.Die1 + game.Die2 == 3 &&
                     (game.Die1 == 1 || game.Die2 == 1);
    // For a double such as 2-2, DoublesActive stays set through the first two moves and the dice
    // pay for the last two. The count of 4 is kept apart, so clearing the flag doesn't shorten the
    // roll.
    int movesInRoll = game.DoublesActive ? 4 : 2;
    int moveNumber = 0;
    while (!game.LeaveGame && !game.GameOver && !run.turnOver && moveNumber < movesInRoll &&
           Playing(door)) {
      ++moveNumber;
      int16_t from = 0, to = 0;
      if (MoverIsComputer(game)) {
        ComputerMove(board, from, to, run.turnOver);
      } else {
        SelectMove(board, from, to, run.turnOver);
      }
      if (!run.turnOver) {
        PlayerRecord& mover = game.Mover();
        RemovePip(game, from, &board);
        AddPip(game, mover.Color, to, &board);
        // Cursor changes between the two calls, so the first erases with the cursor the selection
        // left and the second with the source slot, where the cursor then stays.
        board.EraseToCursor();
        mover.Cursor = from;
        board.EraseFromCursor();
      }
      // The third and fourth moves of a double use up the two dice.
      if (game.DoublesActive && moveNumber > 1) game.DoublesActive = false;
      game.GameOver = GameWon(game);
      // The bonus needs both the 1 and the 2 to have been played. Resetting moveNumber keeps the
      // same loop going for four moves of the chosen double, and rollPending then brings a new
      // roll, unless one of those moves can't be made and turnOver cancels it. With aceyBonus left
      // set, the double would earn another bonus.
      if (!run.turnOver && !game.GameOver && aceyBonus && moveNumber > 1) {
        aceyBonus = false;
        rollPending = true;
        game.DoublesActive = true;
        moveNumber = 0;
        movesInRoll = 4;
        if (MoverIsComputer(game)) {
          ComputerPicksDoubles(play);
        } else {
          PickDoubles(play);
        }
      }
    }
    if (run.turnOver) rollPending = false;
    if (rollPending && !game.GameOver && !game.LeaveGame && Playing(door)) {
      door.GotoXY(1, 23);
      door.SetColor(15, 0);
      if (MoverIsComputer(game)) {
        door.Write(" ROLLING AGAIN ");
      } else {
        door.Write(" ROLL AGAIN <ENTER> ");
        if (game.SideToMove == -1 && game.Player2Keys != nullptr) {
          WaitGameKey(door, game, MakeKeySet("\r"));
        } else {
          door.WaitForEnter();
        }
        WriteAt(door, 1, 23, std::string(20, ' '));
      }
    }
    if (game.SideToMove == -1 && game.GameOver && !run.resignHandled) {
      play.endScreens.LoseScreen();
      if (!game.LeaveGame) board.DrawBoardFrame();
    }
  }
}

// The sysop takes over player 2 from the computer, for this game and the following ones.
void SysopJoins(PlayContext& play) {
  Door& door = play.board.GetDoor();
  GameState& game = play.board.Game();
  // The name matters beyond the display: PlayGame takes player 2 for the computer if its name
  // contains COMPUTER, so replacing the name is what hands the moves to the sysop.
  game.Player2.Name = play.SysopName.substr(0, kPlayerNameLength);
  door.GotoXY(1, 24);
  door.SetColor(15, 0);
  door.Write(" " + play.SysopName + " ONLINE AND PLAYING LOCAL \a\a");
  door.GotoXY(3, 6);
  door.SetColor(game.Player2.Color, 0);
  door.WriteLn(game.Player2.Name);
  door.SysopJoin = false;
}

}  // namespace

void RollForStart(PlayContext& play, bool& turnOver) {
  Door& door = play.board.GetDoor();
  GameState& game = play.board.Game();
  platform::RandomSource& random = door.Platform().random;
  const std::string bar(1, kThinBar);
  game.SideToMove = 1;
  game.FirstRollPending = true;
  door.GotoXY(47, 22);
  door.SetColor(game.Player1.Color, 0);
  door.Write(bar);
  door.GotoXY(57, 22);
  door.SetColor(game.Player2.Color, 0);
  door.Write(bar);

  // An F5 from before the prompt must not count.
  door.SysopJoin = false;
  if (!door.Local && game.Player2.IsComputer) {
    WriteLocal(door, 1, 24, " SysOp .. Press [F5] to Join Game..... ");
  }
  door.GotoXY(1, 23);
  door.SetColor(15, 0);
  door.Write(kRollForStartPrompt);
  door.WaitForEnter();  // the sysop's F5 is read here
  // The hint is erased before SysopJoins writes on the same row, or the blanks would wipe out its
  // message.
  WriteLocal(door, 1, 24, std::string(39, ' '));
  // In a game between two callers player 2 is taken: the sysop's F5 does nothing.
  if (door.SysopJoin && game.Player2Keys == nullptr) SysopJoins(play);
  door.SysopJoin = false;

  // Equal dice get the loop below started, and a tie keeps it going: 4-4 is rolled again, 5-2 ends
  // it. If the call is already over, the loop is skipped and 3-3 stays, which names player 1 as
  // first mover; PlayTurn then makes no move, as it tests Playing.
  game.Die1 = 3;
  game.Die2 = 3;
  auto rollBoth = [&] {
    game.Die1 = RollDie(random);
    game.Die2 = RollDie(random);
  };
  auto figures = [&](const std::string& left, const std::string& right) {
    door.GotoXY(47, 22);
    door.WriteLn(left);
    door.GotoXY(57, 22);
    door.WriteLn(right);
  };
  // Only the last of the four rolls counts; the three before it tumble the dice.
  while (Playing(door) && game.Die1 == game.Die2) {
    door.SetColor(14, 0);
    rollBoth();
    figures(bar, bar);
    rollBoth();
    figures("\\", "/");
    rollBoth();
    figures(bar, bar);
    rollBoth();
    door.SetColor(game.Player1.Color, 0);
    ShowDie(door, 47, game.Die1);
    door.SetColor(game.Player2.Color, 0);
    ShowDie(door, 57, game.Die2);
    door.Pause(100);
  }

  // The prompt goes first: a short name would leave the tail of its longer text standing.
  door.GotoXY(1, 23);
  door.SetColor(15, 0);
  door.Write(std::string(kRollForStartPrompt.size(), ' '));
  door.GotoXY(1, 23);
  if (game.Die2 > game.Die1) {
    turnOver = true;
    door.Write(" " + game.Player2.Name + " will Move First");
    game.SideToMove = -1;
  } else {
    turnOver = false;
    door.Write(" " + game.Player1.Name + " will Move First");
    game.SideToMove = 1;
  }
  door.Pause(1500);
  // Keys pressed while the message stood would otherwise answer the next prompt.
  door.PurgeInput();
  if (game.Die1 + game.Die2 == 3 && game.Variant == kAceyDeucey) {
    door.GotoXY(31, 22);
    door.SetColor(15, 0);
    door.Write(" Acey-Deucey ");
  }
  door.GotoXY(1, 23);
  door.SetColor(15, 0);
  door.Write(std::string(40, ' '));
}

void PickDoubles(PlayContext& play) {
  Door& door = play.board.GetDoor();
  GameState& game = play.board.Game();
  game.Die1 = 6;
  game.Die2 = 6;
  door.SetColor(15, 0);
  WriteAt(door, 1, 23, std::string(20, ' '));
  uint8_t key;
  do {
    ShowBothDice(door, game);
    door.GotoXY(1, 22);
    door.SetColor(15, 0);
    door.Write(std::string("            Use ") + static_cast<char>(24) + static_cast<char>(25) +
               " To Pick Your Doubles => ");
    key = WaitGameKey(door, game, kDoublesKeys);
    // Left counts up and right counts down, both round the ends: left from 6 gives 1, right from 1
    // gives 6. Die2 follows Die1, so the pair stays a double.
    if (key == kKeyLeft) game.Die1 = game.Die1 == 6 ? 1 : game.Die1 + 1;
    if (key == kKeyRight) game.Die1 = game.Die1 == 1 ? 6 : game.Die1 - 1;
    game.Die2 = game.Die1;
  } while (key != kKeyEnter && Playing(door));
  door.SetColor(15, 0);
  WriteAt(door, 12, 22, std::string(33, ' '));
}

void ComputerPicksDoubles(PlayContext& play) {
  Door& door = play.board.GetDoor();
  GameState& game = play.board.Game();
  door.SetColor(15, 0);
  WriteAt(door, 1, 22, "                  Selecting Doubles....   ");
  door.Pause(800);
  WriteAt(door, 1, 23, std::string(20, ' '));
  uint8_t chosen = 1;
  int best = -1;
  for (uint8_t v = 1; v <= 6; ++v) {
    game.Die1 = game.Die2 = v;
    door.SetColor(15, 0);
    ShowBothDice(door, game);
    // Weighed as one die of the value.
    const int score = DoublesScore(game, v);
    // With >= a tie goes to the higher value, as v rises: if 3 and 5 share the best score, 5 is
    // chosen.
    if (score >= best) {
      best = score;
      chosen = v;
    }
  }
  game.Die1 = game.Die2 = chosen;
  door.SetColor(15, 0);
  ShowBothDice(door, game);
  WriteAt(door, 12, 22, std::string(33, ' '));
}

void PlayGame(PlayContext& play) {
  BoardScreen& board = play.board;
  Door& door = board.GetDoor();
  GameState& game = board.Game();
  board.DrawBoardFrame();
  for (;;) {
    door.CheckTime();
    door.UpdateStatusLine();
    game.GameOver = false;
    game.LeaveGame = false;
    GameRun run;
    SetUpBoard(game, door.Platform().random);
    board.DrawAllPips(game.Player1.Color, game.Player2.Color);
    RollForStart(play, run.turnOver);
    // This comes after RollForStart because the sysop may have replaced the name there.
    game.Player2.IsComputer =
        game.Player2Keys == nullptr && game.Player2.Name.find("COMPUTER") != std::string::npos;
    do {
      game.SideToMove = 1;
      PlayTurn(play, run);
      if (game.GameOver && !run.resignHandled) {
        play.endScreens.WinScreen();
        if (!game.LeaveGame) board.DrawBoardFrame();
      }
      run.turnOver = false;
      game.SideToMove = -1;
      PlayTurn(play, run);
      run.turnOver = false;
      game.GameOver = GameWon(game);
      // After a resignation and the answer Yes the fresh board is played on as a new game.
      if (!game.GameOver) run.resignHandled = false;
    } while (!game.GameOver && !game.LeaveGame && Playing(door));
    if (game.LeaveGame || !Playing(door)) return;
    // Colour 0 paints the old pips black while Board still holds their places; SetUpBoard then
    // replaces the counts for the next game.
    board.DrawAllPips(0, 0);
  }
}

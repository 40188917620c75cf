#include "game/play/turn_menu.h"

#include "door/door_wait.h"
#include "game/play/board_file.h"
#include "game/play/local_text.h"
#include "game/play/remote_keys.h"
#include "game/play/wait_game_key.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr size_t kMessageLength = 76;

const KeySet kComputerGameKeys = MakeKeySet("\r FQR");
const KeySet kSysopGameKeys = MakeKeySet("\r EFQR");

bool Playing(Door& door) { return door.Online() && !door.Aborted; }

struct MenuItem {
  uint8_t row;
  const char* text;
  uint8_t colour;
};

constexpr MenuItem kItems[] = {
    {19, " [E] Enter Message ", 11},
    {20, " [R] Roll Dice     ", 15},
    {21, " [F] Fresh Screen                         ", 13},
    {22, " [Q] Quit (Resign/Forfeit)                ", 12},
};
constexpr MenuItem kPrompt{23, " Selection? =>", 14};

// Player 1's menu through the door; the sysop's on the local screen only. The E item only in a
// game against the sysop.
void ShowMenu(Door& door, bool againstSysop, bool sysopsTurn) {
  for (const MenuItem& item : kItems) {
    if (item.row == 19 && !againstSysop) continue;
    if (sysopsTurn) {
      WriteLocal(door, 1, item.row, item.text, item.colour);
    } else {
      door.GotoXY(1, item.row);
      door.SetColor(item.colour, 0);
      door.WriteLn(item.text);
    }
  }
  if (sysopsTurn) {
    WriteLocal(door, 1, kPrompt.row, kPrompt.text, kPrompt.colour);
  } else {
    door.GotoXY(1, kPrompt.row);
    door.SetColor(kPrompt.colour, 0);
    door.Write(kPrompt.text);
  }
}

// Rows 19 (or 20) to 22, where the menu stood, on both screens.
void BlankMenu(Door& door, bool againstSysop) {
  door.SetColor(15, 0);
  if (againstSysop) {
    door.GotoXY(1, 19);
    door.WriteLn(std::string(22, ' '));
  } else {
    door.GotoXY(1, 20);
  }
  door.WriteLn(std::string(28, ' '));
  door.WriteLn(std::string(28, ' '));
  door.Write(std::string(40, ' '));
}

void Redraw(BoardScreen& board) {
  GameState& game = board.Game();
  board.DrawBoardFrame();
  board.DrawAllPips(game.Player1.Color, game.Player2.Color);
}

// The quit command: unrecorded for the exempt caller and in a game against the sysop; else the
// loss is recorded by the lose screen, whose answer Yes starts a fresh game here at once.
void Resign(PlayContext& play) {
  BoardScreen& board = play.board;
  GameState& game = board.Game();
  game.ResignedBy = game.SideToMove;
  if (ExemptFromResignation(game.Player1.Name, play.ExemptName) || !game.Player2.IsComputer) {
    game.LeaveGame = true;
  } else {
    play.endScreens.LoseScreen();
  }
  game.GameOver = true;
  if (!game.LeaveGame) {
    board.DrawBoardFrame();
    SetUpBoard(game, board.GetDoor().Platform().random);
    board.DrawAllPips(game.Player1.Color, game.Player2.Color);
  }
}

}  // namespace

bool ExemptFromResignation(std::string_view callerName, std::string_view exemptName) {
  return !exemptName.empty() && callerName.find(exemptName) != std::string_view::npos;
}

void ShowTurnMarker(Door& door, const GameState& game) {
  door.GotoXY(3, 16);
  door.SetColor(15, game.SideToMove == 1 ? 8 : 0);
  door.Write("Player 1");
  door.GotoXY(3, 5);
  door.SetColor(15, game.SideToMove == -1 ? 8 : 0);
  door.Write("Player 2");
}

// The message entry's prompt, and row 24 cleared for the text.
void ShowMessagePrompt(Door& door) {
  door.GotoXY(1, 22);
  door.SetColor(15, 0);
  door.Write(" Enter Your Message.");
  door.GotoXY(1, 24);
  door.Write(std::string(79, ' '));
  door.GotoXY(2, 24);
}

// The other node's caller types their message: keys from that node only, ended as the
// caller's is; an arrow (ESC [ and its letter) types nothing.
std::string EnterRemoteMessage(Door& door, RemoteKeys& keys) {
  ShowMessagePrompt(door);
  std::string text;
  using Pass = DoorWait::Pass;
  DoorWait wait;
  wait.name = "the other node's message";
  wait.takesLine = false;  // this node's caller waits for their own turn
  wait.endsOnChat = false;
  wait.abortsOnHangup = false;
  wait.timeFirst = true;
  wait.look = [&] {
    if (!keys.KeyWaiting()) {
      if (!door.LocalKeyPressed()) return Pass::kNothing;
      if (door.ReadLocalKey() == 0) door.HandleSysopKey();
      return Pass::kTook;
    }
    const uint8_t key = keys.ReadKey();
    if (key == kKeyEsc) {
      while (keys.KeyWaiting()) {
        const uint8_t next = keys.ReadKey();
        if (next >= 'A' && next <= 'D') break;
      }
    } else if (key == kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        door.Write("\b \b");
      }
    } else if (key >= 10) {
      door.Write(key);
      text.push_back(static_cast<char>(key));
      if (key == '\r' || text.size() >= kMessageLength) return Pass::kDone;
    }
    return Pass::kTook;
  };
  door.Await(wait);
  return text;
}

std::string EnterMessage(Door& door) {
  ShowMessagePrompt(door);
  std::string text;
  while (Playing(door)) {
    // No key comes back when the sysop asks for a chat: the chat then runs at the menu.
    const uint8_t key = door.GetKey();
    if (key == 0) break;
    if (key == kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        door.Write("\b \b");
      }
    } else if (key >= 10) {
      door.Write(key);
      text.push_back(static_cast<char>(key));
      if (key == '\r' || text.size() >= kMessageLength) break;
    }
  }
  return text;
}

void TurnMenu(PlayContext& play) {
  BoardScreen& board = play.board;
  Door& door = board.GetDoor();
  GameState& game = board.Game();
  door.PurgeInput();
  door.DiscardLocalKeys();
  if (game.Player2Keys != nullptr) game.Player2Keys->Purge();
  ShowTurnMarker(door, game);
  if (game.FirstRollPending) {
    game.FirstRollPending = false;
    return;
  }
  door.SetColor(15, 0);
  door.GotoXY(1, 23);
  door.Write(std::string(18, ' '));
  door.GotoXY(60, 21);
  door.Write(std::string(18, ' '));
  door.GotoXY(60, 22);
  door.Write(std::string(19, ' '));
  door.GotoXY(60, 23);
  door.Write(std::string(20, ' '));

  const bool againstSysop = !game.Player2.IsComputer;
  while (Playing(door)) {
    door.UpdateStatusLine();
    door.PurgeInput();
    uint8_t choice = 'R';
    if (game.SideToMove == -1 && game.Player2.IsComputer) {
      door.GotoXY(1, 22);
      door.WriteLn(std::string(42, ' '));
    } else {
      door.GotoXY(2, 2);
      door.ShowMinutesLeft();
      // The other node's caller sees this node's screen: their menu goes to both screens.
      ShowMenu(door, againstSysop, game.SideToMove == -1 && game.Player2Keys == nullptr);
      choice = WaitGameKey(door, game, againstSysop ? kSysopGameKeys : kComputerGameKeys,
                           GamePrompt::kLetters);
      // An E typed straight after the key still asks for the message.
      if ((game.SideToMove == 1 || game.Player2Keys == nullptr) && door.KeyWaiting()) {
        const uint8_t next = door.WaitRemoteKey();
        if (next == 'E' || next == 'e') choice = 'E';
      }
      door.GotoXY(1, 23);
      door.Write(std::string(18, ' '));
    }
    if (door.ChatRequested) {
      door.Chat();
      Redraw(board);
      continue;
    }
    if (!Playing(door)) return;
    BlankMenu(door, againstSysop);
    switch (choice) {
      case 'R':
      case '\r':
      case ' ':
        board.RollDice();
        return;
      case 'F': {
        const int16_t side = game.SideToMove;
        Redraw(board);
        game.SideToMove = side;
        ShowTurnMarker(door, game);
        break;
      }
      case 'E':
        if (game.SideToMove == -1 && game.Player2Keys != nullptr) {
          EnterRemoteMessage(door, *game.Player2Keys);
        } else {
          EnterMessage(door);
        }
        break;
      case 'Q':
        Resign(play);
        return;
      default:
        break;
    }
  }
}

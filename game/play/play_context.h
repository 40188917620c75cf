#pragma once
// What the turn loop and the turn menu play with: the board screen (with its door and game
// state), the end-of-game screens, which belong to the game shell and are handed in, and the
// two names the settings give.
#include <string>

#include "game/play/board_screen.h"

// The end-of-game screens: each shows the result, records it in the rankings and asks whether
// to play again, the answer No setting LeaveGame.
class GameEndScreens {
 public:
  virtual ~GameEndScreens() = default;
  virtual void WinScreen() = 0;   // player 1 won
  virtual void LoseScreen() = 0;  // player 2 won, or player 1 resigned against the computer
};

struct PlayContext {
  BoardScreen& board;
  GameEndScreens& endScreens;
  std::string SysopName;
  // A caller whose name contains it may resign against the computer unrecorded.
  std::string ExemptName;
};

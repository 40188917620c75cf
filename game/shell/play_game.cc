// The games as the main menu starts them: the engine's turn loop on the board screen, with the
// shell's end-of-game screens and the names from the settings.
#include "game/play/board_screen.h"
#include "game/play/turn_loop.h"
#include "game/shell/end_screens.h"
#include "game/shell/game_entry_points.h"

namespace {

class ShellEndScreens : public GameEndScreens {
 public:
  explicit ShellEndScreens(GameContext& context) : context_(context) {}
  void WinScreen() override { ::WinScreen(context_); }
  void LoseScreen() override { ::LoseScreen(context_); }

 private:
  GameContext& context_;
};

}  // namespace

void PlayGame(GameContext& context) {
  BoardScreen board(context.door, context.game);
  ShellEndScreens endScreens(context);
  PlayContext play{board, endScreens, context.config.SysopName, context.config.ExemptName};
  PlayGame(play);
}

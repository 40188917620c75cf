/*
 * Runs the program as a loop around one menu: draw, wait for a choice, then call the editor or the
 * installer, which return here. The menu lives outside the loop, so the next draw highlights the
 * item last chosen. Quit or Escape leads to the closing screen.
 */
#include "setup/setup_main_menu.h"

#include "setup/config_editor.h"
#include "setup/installer.h"
#include "setup/menu_control.h"

namespace {

// The values are the items' positions in the MenuInit call below, counted from 1; change the order
// in both places together.
enum MainItem { kConfiguration = 1, kInstall, kQuit };

void ClosingScreen(Toolkit& toolkit) {
  toolkit.mouse.Hide();
  toolkit.console.TextBackground(colour::kBlack);
  toolkit.console.ClrScr();
  toolkit.DrawBox(20, 3, 33, 3, colour::kWhite, colour::kBlack);
  toolkit.WriteAt(22, 5, " BBS Door Setup Program. ");
  toolkit.LineEnd();
  toolkit.WriteAt(22, 6, " Version 1.00");
  toolkit.LineEnd();
  // Moves the cursor from row 7 to row 10, below the box.
  for (int i = 0; i < 3; ++i) toolkit.LineEnd();
  toolkit.console.TextColor(colour::kWhite);
  toolkit.console.Write(" Exit..... ");
  toolkit.LineEnd();
  // The box showed the pointer again; the command prompt follows without it.
  toolkit.mouse.Hide();
}

}  // namespace

void OpeningScreen(Toolkit& toolkit) {
  toolkit.mouse.Hide();
  toolkit.console.ClrScr();
  toolkit.FillBackground(0x07, 0x17);
  toolkit.SetColors(colour::kWhite, colour::kLightGrey);
  toolkit.WriteAt(1, 25, "               BBS Door Setup Program  Version 1.0");
  toolkit.WriteAt(1, 1, "  S");
  toolkit.console.Write("etup");
  toolkit.mouse.Show();
}

int SetupMain(platform::Platform& platform) {
  Toolkit toolkit(platform);
  toolkit.Start();
  toolkit.console.ClrScr();
  toolkit.mouse.MoveTo(0, 0);
  toolkit.mouse.Show();
  MenuControl menu;
  MenuInit(menu, 2, 2, 18, 3, {" Configuration    ", " Install          ", " Quit             "},
           colour::kYellow);
  OpeningScreen(toolkit);
  for (;;) {
    MenuDraw(toolkit, menu);
    MenuChoose(toolkit, menu);
    if (menu.Selected == 0 || menu.Selected == kQuit) break;
    if (menu.Selected == kConfiguration) {
      // This exit skips the closing screen and NoSound.
      if (!ConfigEditor(toolkit)) return 1;
    } else if (menu.Selected == kInstall) {
      Installer(toolkit);
    }
  }
  ClosingScreen(toolkit);
  platform.speaker.NoSound();
  return 0;
}

/*
 * Draws the opening screen from top to bottom in one pass, each part in its own colour. It reads
 * no key and writes no prompt, so the caller of this function must do both. The two flags in the
 * items only add rows: six choices without them, eight with both.
 */
#include "game/shell/title_screen.h"

#include <string>

#include "game/shell/banners.h"

void TitleScreen(Door& door, const TitleItems& items) {
  const std::string indent(14, ' ');
  door.PurgeInput();
  door.SetColor(15, 0);
  door.ClrScr();
  door.SetColor(10, 0);
  for (const std::string& line : BackgammonBanner()) door.WriteLn(indent + line);
  door.SetColor(15, 0);
  door.WriteLn("                                     A N D   ");
  door.SetColor(11, 0);
  for (const std::string& line : AceyDeuceyBanner()) door.WriteLn(indent + line + " ");
  door.SetColor(13, 0);
  door.WriteLn("                            Version 2.52");
  door.SetColor(15, 0);
  door.WriteLn("");
  door.WriteLn("");
  door.SetColor(14, 0);
  door.WriteLn(" [B]  BackGammon ");
  door.SetColor(11, 0);
  door.WriteLn(" [A]  Acey-Deucey ");
  door.SetColor(13, 0);
  // Written without its line end, which follows in colour 15 so that the item's own colour stops
  // at its text.
  door.Write(" [P]  Play Against SysOp..");
  door.SetColor(15, 0);
  door.WriteLn("");
  if (items.nodePlay) {
    door.SetColor(9, 0);
    door.Write(" [N]  Play Another Caller");
    door.SetColor(15, 0);
    door.WriteLn("");
  }
  door.SetColor(10, 0);
  door.Write(" [R]  Rankings");
  door.SetColor(15, 0);
  door.WriteLn("");
  if (items.league) {
    door.SetColor(10, 0);
    door.Write(" [L]  League Champions");
    door.SetColor(15, 0);
    door.WriteLn("");
  }
  door.SetColor(14, 0);
  door.WriteLn(" [I]  Instructions");
  door.SetColor(12, 0);
  door.WriteLn(" [Q]  Quit Back to BBS");
  // Comes last, once every row above is written.
  door.UpdateStatusLine();
}

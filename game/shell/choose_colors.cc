/*
 * Lets the caller, and then a human opponent if there is one, pick a pip colour with the arrow
 * keys and Enter. ChooseColors draws the screen once, and the key loops then repaint just the
 * swatch. A colour stays local until its loop ends; Player1.Color must be stored before player 2's
 * choice starts, because NextSysopColor passes over it. SideToMove is set to -1 for player 2's
 * choice, since it decides whose keys WaitGameKey reads.
 */
#include "game/shell/choose_colors.h"

#include <string>

#include "game/play/local_text.h"
#include "game/play/wait_game_key.h"
#include "game/shell/banners.h"

namespace {

const KeySet kChoiceKeys = MakeKeySet("\rKM");
const std::string kSwatch(6, static_cast<char>(220));

// Ends the key loops when the connection drops or the door is aborted, since Enter might then
// never come; the colour last shown is still stored.
bool Playing(Door& door) { return door.Online() && !door.Aborted; }

void Swatch(Door& door, uint8_t column, uint8_t colour) {
  door.GotoXY(column, 11);
  door.SetColor(colour, 0);
  door.Write(kSwatch);
}

int Step(uint8_t key) { return key == kKeyRight ? 1 : key == kKeyLeft ? -1 : 0; }

// Later steps write to fixed rows of this layout (8, 9, 11 and 13), so adding or removing a line
// here means changing their GotoXY and WriteLocal calls as well.
void DrawScreen(GameContext& context) {
  Door& door = context.door;
  GameState& game = context.game;
  door.SetColor(11, 0);
  door.ClrScr();
  door.WriteLn("");
  door.WriteLn("");
  const bool acey = game.Variant == kAceyDeucey;
  const std::string indent(acey ? 14 : 15, ' ');
  for (const std::string& line : acey ? AceyDeuceyBanner() : BackgammonBanner()) {
    door.WriteLn(indent + line);
  }
  door.WriteLn("");
  door.WriteLn("");
  door.SetColor(15, 0);
  door.WriteLn(" Use Left/Right Arrow Keys to");
  door.Write(" Select Your Desired Color....                 ");
  door.Write("  Opponent's Color");
  door.WriteLn("");
  door.SetColor(game.Player2.Color, 0);
  door.WriteLn("");
  // Blanks fill columns 1 to 54, so this swatch starts at column 55, where player 2's choice
  // repaints it.
  door.WriteLn(std::string(54, ' ') + kSwatch);
  door.WriteLn("");
  door.SetColor(15, 0);
  door.WriteLn(" Press <ENTER> when Done....");
  if (!door.Local && game.Player2.IsComputer) {
    WriteLocal(door, 1, 14, " SysOp .. Press [F5] to Join Game..... ");
  }
}

void SysopChooses(GameContext& context) {
  Door& door = context.door;
  GameState& game = context.game;
  const std::string& sysop = context.config.SysopName;
  game.SideToMove = -1;  // the key wait now reads the local keyboard
  game.Player2.IsComputer = false;
  door.GotoXY(1, 14);
  door.SetColor(15, 0);
  door.Write(" " + sysop + " ONLINE AND PLAYING LOCAL \a\a");
  game.Player2.Name = sysop.substr(0, kPlayerNameLength);
  // Clearing the request keeps the next game's ChooseColors from answering it again.
  door.SysopJoin = false;
  uint8_t colour = game.Player2.Color;
  // Two players in one colour could not tell their pips apart: a start on the caller's
  // colour moves on at once.
  if (colour == game.Player1.Color) colour = NextSysopColor(colour, 1, game.Player1.Color);
  door.SetColor(15, 0);
  door.GotoXY(45, 9);
  door.Write(std::string(39, ' '));
  door.GotoXY(50, 9);
  door.Write(sysop);
  WriteLocal(door, 1, 8,
             "                                   SySop...  Use Left/Right Arrow Keys to");
  WriteLocal(door, 1, 9,
             "                                             Select Your Desired Color....");
  door.GotoXY(1, 13);
  door.SetColor(15, 0);
  door.WriteLn(" SysOp Selecting Color Standby....     ");
  uint8_t key;
  do {
    Swatch(door, 55, colour);
    key = WaitGameKey(door, game, kChoiceKeys);
    if (Step(key) != 0) colour = NextSysopColor(colour, Step(key), game.Player1.Color);
  } while (key != kKeyEnter && Playing(door));
  game.Player2.Color = colour;
}

// The caller on the other node chooses player 2's colour with their keys, never player 1's;
// both callers see it happen.
void RemoteChooses(GameContext& context) {
  Door& door = context.door;
  GameState& game = context.game;
  game.SideToMove = -1;  // the key wait now reads the other node's keys
  uint8_t colour = game.Player2.Color;
  // Colour 0 is not on the ring; one step to the right from it gives 1.
  if (colour == game.Player1.Color || colour == 0) {
    colour = NextSysopColor(colour, 1, game.Player1.Color);
  }
  door.SetColor(15, 0);
  door.GotoXY(45, 9);
  door.Write(std::string(35, ' '));
  door.GotoXY(50, 9);
  door.Write(game.Player2.Name);
  door.GotoXY(1, 13);
  door.SetColor(15, 0);
  door.WriteLn(" " + game.Player2.Name.substr(0, 20) + " Selecting Color Standby....     ");
  uint8_t key;
  do {
    Swatch(door, 55, colour);
    key = WaitGameKey(door, game, kChoiceKeys);
    if (Step(key) != 0) colour = NextSysopColor(colour, Step(key), game.Player1.Color);
  } while (key != kKeyEnter && Playing(door));
  game.Player2.Color = colour;
  game.SideToMove = 1;
}

}  // namespace

// The jumps keep 1, 8, 9 and 15 out: 7 steps right to 10 and 14 to 2, 10 steps left to 7 and 2 to
// 14.
uint8_t NextCallerColor(uint8_t colour, int step) {
  int c = colour + step;
  if (step > 0) {
    if (c > 14) c = 2;
    if (c == 8) c = 10;
  } else {
    if (c == 9) c = 7;
    if (c < 2) c = 14;
  }
  return static_cast<uint8_t>(c);
}

// Moves at least once, then on past the caller's colour: with the caller on 9, a step right from 7
// ends on 10. The step must be 1 or -1; with 0 and the caller's own colour the loop would not end.
uint8_t NextSysopColor(uint8_t colour, int step, uint8_t callersColour) {
  int c = colour;
  do {
    c += step;
    if (step > 0) {
      if (c > 14) c = 1;
      if (c == 8) c = 9;
    } else {
      if (c < 1) c = 14;
      if (c == 8) c = 7;
    }
  } while (c == callersColour);
  return static_cast<uint8_t>(c);
}

void ChooseColors(GameContext& context) {
  Door& door = context.door;
  GameState& game = context.game;
  DrawScreen(context);
  // The choice starts at 10 for each game, whatever the caller picked before.
  uint8_t colour = 10;
  uint8_t key;
  do {
    Swatch(door, 12, colour);
    key = WaitGameKey(door, game, kChoiceKeys);
    if (Step(key) != 0) colour = NextCallerColor(colour, Step(key));
  } while (key != kKeyEnter && Playing(door));
  game.Player1.Color = colour;
  if (game.Player2Keys != nullptr) {
    door.SysopJoin = false;  // player 2 is the other node's caller
    RemoteChooses(context);
  } else if (door.SysopJoin) {
    SysopChooses(context);
  }
}

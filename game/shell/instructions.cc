/*
 * Shows a caller two screens of playing rules, holding each one until Enter is pressed. Both pages
 * share the same centred title bar and send their text through one helper, which prints in
 * whatever colour was set last, so each colour change has to come before the block it is meant
 * for. The pages run in a fixed order, because the second relies on the colour the first leaves
 * behind.
 */
#include "game/shell/instructions.h"

#include <string>

namespace {

// The title bar's text centred in 79 blanks.
std::string TitleBar() {
  const std::string title = "Instructions For Playing Tavlux";
  // The 31-character title gets (79 - 31) / 2 = 24 blanks on each side; with an odd remainder the
  // extra blank goes to the right. The sizes are unsigned, so the title must not exceed 79
  // characters.
  const size_t left = (79 - title.size()) / 2;
  return std::string(left, ' ') + title + std::string(79 - left - title.size(), ' ');
}

// Each entry takes one row and an empty string makes a blank one. Nothing is wrapped here, so
// entries have to fit the screen's width.
void Lines(Door& door, std::initializer_list<const char*> lines) {
  for (const char* line : lines) door.WriteLn(line);
}

void FirstPage(Door& door) {
  door.SetColor(14, 0);
  door.ClrScr();
  door.SetColor(0, 7);
  door.Write(TitleBar());
  door.SetColor(14, 0);
  door.WriteLn("");
  door.WriteLn("");
  Lines(door, {
                  "   This Game of BackGammon is setup so that players are not allowed to make",
                  " Invalid moves.  To Take a turn, simply select [R] for Roll dice, then after ",
                  " The dice have been rolled, simply use the Arrow Keys to select which pip to",
                  " move.  When a MOVE FROM pip has been selected the arrow pointer turns red and",
                  " the player is prompted to select a \"MOVE PIP TO\" position.  Use the arrow ",
                  " keys to select the desired \"TO\" position.  Pressing <ENTER> locks in the",
                  " move and Pressing <SPACEBAR> unlocks the Move and allows for another selection",
                  " to be made.",
              });
  door.SetColor(11, 0);
  Lines(door, {
                  "",
                  "   The Object of the game is to get all of your pips HOME by cleverly selecting",
                  " pips to move and slots to move them to.  Bumping your opponents pips back and",
                  " blocking your opponents pathway are a couple of common strategies used to win.",
              });
  door.SetColor(15, 0);
  Lines(door, {
                  "",
                  "   The rules of play are straight forward.  If a player has two or more pips",
                  " on any slot then that slot is said to be blocked.  A player will not be ",
                  " allowed to move pips to any location that is blocked by his/her opponent.",
                  " If a player moves a pip to a slot that has just one of his/her opponent's ",
                  " pips occupying it then the opponents pip will be bumped to the BAR (sent ",
                  " back to the beginning).",
              });
  // The text ends on row 21, which puts the prompt on row 23 of a 24-row window: one more line
  // still fits, further ones would scroll the title bar away.
  door.SetColor(10, 0);
  door.WriteLn("");
  door.Write("Press <ENTER>..");
  door.WaitForEnter();
}

void SecondPage(Door& door) {
  // Clears in the colour of the first page's prompt, whose background is black.
  door.ClrScr();
  door.UpdateStatusLine();
  door.SetColor(0, 7);
  door.Write(TitleBar());
  door.WriteLn("");
  door.WriteLn("");
  door.SetColor(15, 0);
  Lines(door, {
                  "   Rolling Doubles:  If a player Rolls Doubles then that player will get",
                  " to move 4 times instead of 2.  (Like a Double Turn). ",
                  "",
                  "   Moving pips to the HOME slot :  Players will not be allowed to move any",
                  " pips to the HOME slot unless all of his/her pips are in the HOME quadrant",
                  " that is in the Last six slots before the HOME slot.",
                  "",
                  "   Moving pips From the BAR :  Players are required to move all pips off ",
                  " the BAR before any other pip can be moved. ",
                  "",
              });
  door.SetColor(10, 0);
  door.Write("Press <ENTER>..");
  door.WaitForEnter();
}

}  // namespace

// Neither page tests for a lost carrier or an abort; the menu loop does so once this returns.
void ShowInstructions(Door& door) {
  FirstPage(door);
  SecondPage(door);
}

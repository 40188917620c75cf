/*
 * Writes a text at a given place and colour directly through the door's console, between a save
 * and a restore of cursor and attribute.
 */
#include "game/play/local_text.h"

void WriteLocal(Door& door, int column, int row, std::string_view text, uint8_t foreground,
                uint8_t background) {
  platform::TextConsole& console = door.Console();
  const int x = console.WhereX();
  const int y = console.WhereY();
  // Read before the colour calls below, which change it.
  const uint8_t attr = console.TextAttr();
  console.GotoXY(column, row);
  console.TextColor(foreground);
  console.TextBackground(background);
  console.Write(text);
  console.SetTextAttr(attr);
  console.GotoXY(x, y);
}

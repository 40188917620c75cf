/*
 * Builds the ANSI terminal's settings in a fresh local record and returns it by value, so a caller
 * may change its copy freely.
 */
#include "door/ansi_emulation.h"

EmulationRecord AnsiEmulation() {
  using R = EmulationRecord;
  EmulationRecord r;
  r.SetText(R::kName, "ANSI");
  r.SetText(R::kLeadIn, "\x1b[");
  r.bytes[R::kCoordBase] = 0;
  r.bytes[R::kDecimalCoords] = 1;
  r.bytes[R::kColumnFirst] = 0;
  // Commands from here on omit the ESC [ that kLeadIn holds.
  r.SetText(R::kGotoTemplate, "\xe0;\xe1H");
  r.SetText(R::kHome, "H");
  r.SetText(R::kLineFeed, "\n");
  r.SetText(R::kBackspace, "\b");
  r.SetText(R::kClearScreen, "2J");
  r.SetText(R::kClearAbove, "1J");
  r.SetText(R::kClearBelow, "0J");
  r.SetText(R::kClearEol, "K");
  r.SetText(R::kColorTemplate, "0;\xe0\xe1m");
  r.SetText(R::kDeleteLine, "K");
  return r;
}

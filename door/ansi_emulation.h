#pragma once
// The emulation shipped as "ANSI.EMU", for ANSI-BBS terminals. The build writes the file from
// this record (tools/make_emulation), so the door, its tests and the shipped file agree.
#include "door/emulation_record.h"

// Name "ANSI"; lead-in ESC "["; cursor template E0h ";" E1h "H" with decimal coordinates, row
// first (ESC [ row ; column H); clear screen "2J", followed by the home "H" (ESC [ H), which
// VT terminals need and ANSI-BBS ones do anyway; clear to end of line "K"; colour template
// "0;" E0h E1h "m" (ESC [ 0;33;1;44 m: every colour starts from a reset, so a dim colour after
// a bright one is not left bold); clear above "1J" and clear below "0J" (only tested for being
// set: the door clears those rows line by line). Delete line is "K": the local interpreter
// knows no delete-line command and would print ESC [ M as text, and the door deletes a line
// only where every line below it is already blank, where erasing the line shows the same.
// Line feed LF and backspace BS as the door presets them.
EmulationRecord AnsiEmulation();

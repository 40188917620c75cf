#pragma once
// Texts for the sysop's eyes only (the F5 hint, the sysop's own menus and prompts): written
// straight onto the local screen, never to the caller's line. The local cursor and colour are
// put back afterwards, so the local screen goes on where the caller's does.
#include <cstdint>
#include <string_view>

#include "door/door.h"

void WriteLocal(Door& door, int column, int row, std::string_view text, uint8_t foreground = 15,
                uint8_t background = 0);

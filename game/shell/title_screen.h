#pragma once
// The title screen: both banners, the version and the menu's items; with nodePlay the item
// of a game against a caller on another node too.
#include "door/door.h"

void TitleScreen(Door& door, bool nodePlay = false);

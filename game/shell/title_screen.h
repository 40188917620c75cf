#pragma once
// The title screen: both banners, the version and the menu's items, with "[L]  League
// Champions" after the rankings for a door in a league.
#include "door/door.h"

void TitleScreen(Door& door, bool league = false);

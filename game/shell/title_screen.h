#pragma once
// The title screen: both banners, the version and the menu's items; the items a door's
// settings add: a game against a caller on another node below the sysop's, and "[L]  League
// Champions" after the rankings for a door in a league.
#include "door/door.h"

struct TitleItems {
  bool nodePlay = false;
  bool league = false;
};

void TitleScreen(Door& door, const TitleItems& items = {});

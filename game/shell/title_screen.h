#pragma once
// The title screen: both banners, the version and the menu's items.
#include "door/door.h"

void TitleScreen(Door& door);

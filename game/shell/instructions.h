#pragma once
// The two pages of playing instructions, each closed by Enter.
#include "door/door.h"

void ShowInstructions(Door& door);

#pragma once
// The selection cursor's steps over the slots from which the side to move can move: a slot is
// a stop when it holds a pip of the side and CanMoveFrom is true for it. While the side has
// pips on its bar, every scan stops on the bar alone.
//
// The side's path runs START (acey-deucey), then the points from the far end towards home:
// player 1 from -2 through 1 up to 24, player 2 from 27 through 24 down to 1.
#include "game/rules/game_state.h"

// From the cursor when CanMoveFrom holds there, else from the path start, along the path with
// one wrap at the last point. False (cursor unchanged) when nothing can move.
bool FirstMovable(GameState& game);
// The next stop after the cursor; when there is none, FirstMovable from the side's START slot.
void NextMovable(GameState& game);
// The stop before the cursor, back to and including START; when there is none, the cursor goes
// to the last point and FirstMovableReverse runs, and when that finds nothing either (only START
// pips can move), FirstMovable from START.
void PrevMovable(GameState& game);
// From the cursor when CanMoveFrom holds there, else from the side's own home, against the path
// down to its first point, with one wrap back to the home. False when nothing is found.
bool FirstMovableReverse(GameState& game);

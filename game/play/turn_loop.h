#pragma once
// Games one after another until the players leave: the board set up, the roll for start, then
// pairs of turns of player 1 (the caller) and player 2 (the computer, or the sysop at the local
// keyboard) until a side has borne off all its pips, a game is resigned or the call ends. A
// turn is the roll (through the turn menu), two moves or four for a double, and in
// acey-deucey after a 1-2 a double of the mover's choice and another roll.
#include "game/play/play_context.h"

// Returns when LeaveGame is set or the call is over.
void PlayGame(PlayContext& play);

// The opening roll, rolled again on a tie: leaves the starting dice in Die1 and Die2, the first
// mover in SideToMove and FirstRollPending set; turnOver comes back true when player 2 moves
// first (player 1's first turn is skipped). The sysop may take over player 2 here with F5.
void RollForStart(PlayContext& play, bool& turnOver);

// A human mover chooses the double after an acey-deucey 1-2 with the arrow keys.
void PickDoubles(PlayContext& play);
// The computer chooses it, showing each value as it weighs it.
void ComputerPicksDoubles(PlayContext& play);

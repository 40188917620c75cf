#pragma once
// The menu before every roll: roll the dice, redraw the screen, type a message to the other
// player (in a game against the sysop) or resign. The caller's menu goes to both screens, the
// sysop's to the local screen only; the computer rolls at once. It also marks whose turn it is
// and lets the first mover play the roll for start.
#include <string>
#include <string_view>

#include "game/play/play_context.h"

// Returns with a fresh roll in Die1 and Die2; at once when FirstRollPending was set (the roll
// for start is played); after a resignation (GameOver set, LeaveGame too when the resignation
// is not recorded or the play-again question was declined, a fresh board otherwise); or when
// play stops.
void TurnMenu(PlayContext& play);

// The labels of both players, the one whose turn it is on dark grey.
void ShowTurnMarker(Door& door, const GameState& game);

// The message line: keys until Enter, 76 characters or play stops (a chat request included);
// Backspace takes back the last character. The text is shown on both screens, not kept.
std::string EnterMessage(Door& door);
// The same for player 2 when they are a caller on another node: their keys only.
class RemoteKeys;
std::string EnterRemoteMessage(Door& door, RemoteKeys& keys);

// Whether a resignation by this caller goes unrecorded: the name contains the exempt name. An
// empty exempt name exempts nobody.
bool ExemptFromResignation(std::string_view callerName, std::string_view exemptName);

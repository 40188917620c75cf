#pragma once
// The league's champions: the league table the league program last took (TAVLEAG.TBL), in
// the champions list's layout with each player's BBS beside them, 18 players a page, and the
// time of the table. The door only reads the table; it never waits on the league.
#include <cstdint>
#include <string>

#include "game/shell/game_context.h"

// Whether this door is in a league: TAVLEAG.CFG is in its folder.
bool LeagueConfigured();

// "2027-01-03 14:05 UTC" for seconds since 1970.
std::string LeagueTimeText(int64_t seconds);

void ShowLeagueChampions(GameContext& context);

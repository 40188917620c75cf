#pragma once
// One run of the league program in the door's folder (the current directory), as a cron job
// or the BBS's event starts it. A member takes the hub's newest league table from the inbound
// (to TAVLEAG.TBL, which the door shows) and queues its score file for the hub; the hub takes
// every member's newest score file (kept in the folder LEAGUE) and queues the new league table
// for every member, keeping it as its own TAVLEAG.TBL too, since the hub is a BBS of the
// league as well. The run never waits on the door or on binkd: a busy node waits for the next
// run.
#include <cstdint>
#include <string>

#include "league/league_config.h"
#include "league/run/league_spool.h"

namespace league {

inline constexpr const char* kLeagueStateFolder = "LEAGUE";

// The secret key of a key file: the hex after "SECRET_KEY=" on a line, or the file's only
// word. Empty, with a log line, when the file is missing, readable by others or holds no key.
std::string ReadSecretKey(const std::string& path, const LogLine& log);

// The run for the configured role at time now (seconds since 1970). False when something
// kept it from doing its work (each reason logged); refused files alone do not count.
bool RunLeagueCycle(const LeagueConfig& config, int64_t now, const LogLine& log);

}  // namespace league

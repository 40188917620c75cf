#pragma once
// The hub's merge: the newest score file of each BBS, every player of them ranked as the
// champions list ranks its players (most points won first; equal points keep their order,
// here the BBSes by address and each BBS's players in its own list's order).
#include <cstdint>
#include <vector>

#include "league/league_table.h"
#include "league/score_file.h"

namespace league {

// Of several score files from one BBS the one with the highest sequence; BBSes by address.
std::vector<ScoreFile> NewestPerBbs(std::vector<ScoreFile> files);

// The table of these BBSes' newest files (its signature, league, sender, sequence and time are
// the caller's to set).
LeagueTable MergeScores(const std::vector<ScoreFile>& files);

// A sequence number for a new file: the time in seconds, but always above the last one, so
// that it only grows even when the clock goes back.
inline uint64_t NextSequence(uint64_t last, int64_t now) {
  const uint64_t fromClock = now > 0 ? static_cast<uint64_t>(now) : 0;
  return fromClock > last ? fromClock : last + 1;
}

}  // namespace league

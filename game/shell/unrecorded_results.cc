/*
 * Keeps results that could not be written in memory and puts them through the same ranking update
 * again.
 */
#include "game/shell/unrecorded_results.h"

bool UnrecordedResults::Record(std::string_view userName, RankingOutcome outcome, int lockWaitMs) {
  // Older results go first, keeping the order of play. The wait applies to each attempt: two
  // waiting and one new may take 3 x 2000 ms.
  Retry(lockWaitMs);
  std::string problem;
  if (UpdateRankings(userName, outcome, &problem, lockWaitMs)) return true;
  log_.Report("TAVDOR: the game of " + RankedName(userName) + " is not recorded: " + problem);
  waiting_.push_back({std::string(userName), outcome});
  return false;
}

void UnrecordedResults::Retry(int lockWaitMs) {
  std::vector<Result> still;
  for (Result& result : waiting_) {
    // No problem text is requested, so a repeated failure adds no log line.
    if (UpdateRankings(result.userName, result.outcome, nullptr, lockWaitMs)) {
      log_.Report("TAVDOR: the game of " + RankedName(result.userName) + " is recorded after all");
    } else {
      still.push_back(std::move(result));
    }
  }
  waiting_ = std::move(still);
}

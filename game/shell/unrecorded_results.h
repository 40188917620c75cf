#pragma once
// The results of a call's finished games that the rankings file could not take when the game
// ended (another program holding its lock, a full disk): kept for the rest of the call and
// tried again after every later game and at the call's end, so that a lock held by someone
// else delays a result instead of losing it. Each failure is one line in the BBS's log, and so
// is a result recorded after all.
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/rankings_file.h"
#include "platform/error_log.h"

class UnrecordedResults {
 public:
  // How long one attempt waits for the lock: at a game's end (the caller waits) and at the
  // call's end (the BBS ends a door a few seconds after its caller hangs up).
  static constexpr int kGameEndWaitMs = 2000;
  static constexpr int kCallEndWaitMs = 2000;

  explicit UnrecordedResults(platform::ErrorLog& log) : log_(log) {}

  // Records the outcome for the caller, the ones still waiting first; false when it waits.
  bool Record(std::string_view userName, RankingOutcome outcome, int lockWaitMs = kGameEndWaitMs);
  // Tries each waiting result once more.
  void Retry(int lockWaitMs = kCallEndWaitMs);
  size_t Waiting() const { return waiting_.size(); }

 private:
  struct Result {
    std::string userName;
    RankingOutcome outcome;
  };

  platform::ErrorLog& log_;
  std::vector<Result> waiting_;
};

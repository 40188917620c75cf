// A test program that records game results for one player in a loop, so that tests can run
// many of them at once on one folder, or have one die in the middle of a rewrite.
//   rankings_writer FOLDER NAME COUNT [ALARM_MICROSECONDS]
// COUNT 0 records until the program is stopped; the alarm, when given, ends the program at that
// moment the way a kill does (no clean-up runs). Result k is a loss when k % 4 is 3, otherwise
// a win worth k % 3 + 1.
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/shell/rankings_file.h"

int main(int argc, char** argv) {
  if (argc < 4 || ::chdir(argv[1]) != 0) return 2;
  const std::string name = argv[2];
  const long count = std::atol(argv[3]);
  if (argc > 4) {
    itimerval timer{};
    timer.it_value.tv_usec = std::atol(argv[4]) % 1000000;
    timer.it_value.tv_sec = std::atol(argv[4]) / 1000000;
    ::setitimer(ITIMER_REAL, &timer, nullptr);  // SIGALRM's default action ends the program
  }
  for (long k = 0; count == 0 || k < count; ++k) {
    const RankingOutcome outcome =
        k % 4 == 3 ? RankingOutcome::Loss() : RankingOutcome::Win(static_cast<uint16_t>(k % 3 + 1));
    if (!UpdateRankings(name, outcome)) {
      std::fprintf(stderr, "update %ld for %s failed\n", k, name.c_str());
      return 1;
    }
  }
  return 0;
}

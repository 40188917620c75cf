// Prints the rules' self-play signature: self_play [games] [seed].
#include <cstdio>
#include <cstdlib>

#include "game/rules/self_play.h"
#include "platform/fake_platform.h"

// Without arguments this repeats the 200 games from seed 1994 that the signature test checks. An
// argument that is not a number reads as 0, so such a games count plays nothing.
int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 200;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1994;
  platform::FakeRandom random(seed);
  const SelfPlayResult r = SelfPlay(games, random);
  std::printf("games %d  player 1 won %d  player 2 won %d  unfinished %d  turns %ld  moves %ld\n",
              r.games, r.wins1, r.wins2, r.unfinished, r.turns, r.moves);
  std::printf("signature %016llx\n", static_cast<unsigned long long>(r.checksum));
  return 0;
}

#pragma once
// Player 2's keys when player 2 is a caller on another node: the keys that node sent, already
// filtered down to what a player plays with (an arrow arrives whole, as ESC [ and its letter).
// The waits of player 2's turn read them instead of the local keyboard; the sysop's keys and
// the caller's line are served as during the caller's own waits.
#include <cstdint>

class RemoteKeys {
 public:
  virtual ~RemoteKeys() = default;
  virtual bool KeyWaiting() = 0;
  // The next byte, 0 when none is there.
  virtual uint8_t ReadKey() = 0;
  virtual void Purge() = 0;
  // The other caller let the inactivity rule run out on their turn: they are out of the game.
  virtual void PutOut() = 0;
};

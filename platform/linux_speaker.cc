/*
 * Rings the terminal and monitor bells for a tone: after one at 1000 ms, 1249 is dropped, 1250
 * rings.
 */
#include "platform/linux_speaker.h"

#include <time.h>

namespace platform {

void LinuxSpeaker::Sound(int) {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  const int64_t now = ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
  if (now - lastBellMs_ < kBellGapMs) return;
  lastBellMs_ = now;
  terminal_.Bell();
  if (monitorBell_) monitorBell_();
}

}  // namespace platform

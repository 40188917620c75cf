#include "platform/linux_random.h"

#include <time.h>

namespace platform {

void LinuxRandom::Reseed() {
  timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  engine_.seed(static_cast<uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<uint64_t>(ts.tv_nsec));
}

// The top 53 bits as a fraction: exactly representable, so never 1.0.
double LinuxRandom::Next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

}  // namespace platform

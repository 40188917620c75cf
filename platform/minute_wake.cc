#include "platform/minute_wake.h"

namespace platform {
namespace {

constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kSpreadMs = 1'000;
// Coprime with the spread, so that any 1000 consecutive ids get every offset once; large, so
// that neighbours are far apart.
constexpr int64_t kStride = 613;

}  // namespace

int64_t MinuteWakeOffsetMs(long processId) {
  const int64_t id = processId < 0 ? -static_cast<int64_t>(processId) : processId;
  return 1 + (id % kSpreadMs) * kStride % kSpreadMs;
}

int64_t MsUntilMinuteWake(int64_t wallMs, int64_t offsetMs) {
  return kMinuteMs - wallMs % kMinuteMs + offsetMs;
}

}  // namespace platform

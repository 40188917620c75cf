/*
 * Checks the minute wake arithmetic with fixed times and process ids, without reading a clock:
 * first that a wait plus its start lands on the offset in the next minute, then how the offsets
 * spread.
 */
#include "platform/minute_wake.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

constexpr int64_t kMinute = 60'000;

// Wherever in a minute a wait begins, it wakes in the next minute, at the process's offset
// after its start.
TEST(MinuteWakeTest, TheWakeIsTheOffsetIntoTheNextMinute) {
  // A whole multiple of the minute, so the remainder taken inside MsUntilMinuteWake is exactly the
  // value of into.
  const int64_t minuteStart = 29'000'000 * kMinute;
  for (int64_t offset : {int64_t{1}, int64_t{500}, int64_t{1000}}) {
    for (int64_t into :
         {int64_t{0}, int64_t{1}, offset - 1, offset, offset + 1, int64_t{30'000}, kMinute - 1}) {
      if (into < 0) continue;
      const int64_t now = minuteStart + into;
      const int64_t wake = now + MsUntilMinuteWake(now, offset);
      EXPECT_EQ(wake, minuteStart + kMinute + offset) << "offset " << offset << ", into " << into;
    }
  }
}

TEST(MinuteWakeTest, OffsetsStayInTheMinutesFirstSecondAndSpreadOverIt) {
  std::set<int64_t> seen;
  for (long pid = 4'194'000; pid < 4'195'000; ++pid) {
    const int64_t offset = MinuteWakeOffsetMs(pid);
    EXPECT_GE(offset, 1);
    EXPECT_LE(offset, 1000);
    seen.insert(offset);
  }
  EXPECT_EQ(seen.size(), 1000u) << "a thousand processes in a row never share a millisecond";
  // Id 100 gives 1 + 61300 % 1000 = 301 and id 101 gives 1 + 61913 % 1000 = 914, so they lie 613
  // ms apart.
  EXPECT_GT(std::abs(MinuteWakeOffsetMs(101) - MinuteWakeOffsetMs(100)), 100)
      << "neighbouring processes wake far apart";
}

}  // namespace
}  // namespace platform

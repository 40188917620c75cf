#include "platform/linux_system_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/temp_folder.h"

namespace platform {
namespace {

void WriteMeminfo(const std::string& path, long availableKb) {
  std::ofstream(path) << "MemTotal:       16000000 kB\nMemFree:          100 kB\n"
                      << "MemAvailable:   " << availableKb << " kB\n";
}

// The figure is read once and kept for a minute of the steady clock: a change in the system's
// figures shows at the first look a minute or more after the last read, not before.
TEST(LinuxSystemInfoTest, FreeMemoryIsReadAtMostOnceAMinute) {
  TempFolder folder;
  const std::string meminfo = folder / "meminfo";
  WriteMeminfo(meminfo, 2000);
  int64_t now = 5'000;
  LinuxSystemInfo info(meminfo, [&now] { return now; });
  EXPECT_EQ(info.FreeMemoryBytes(), 2000 * 1024);

  struct Step {
    int64_t advanceMs;
    long fileKb;
    long shownKb;
  };
  for (const Step& step : {Step{1, 3000, 2000}, Step{59'998, 3000, 2000}, Step{1, 4000, 4000},
                           Step{30'000, 5000, 4000}, Step{30'000, 6000, 6000}}) {
    now += step.advanceMs;
    WriteMeminfo(meminfo, step.fileKb);
    EXPECT_EQ(info.FreeMemoryBytes(), step.shownKb * 1024) << "at " << now << " ms";
  }
}

}  // namespace
}  // namespace platform

#pragma once
// The program's own path from /proc/self/exe. Free memory: what the system could still give
// the program, MemAvailable of /proc/meminfo, lowered to the room left under the program's
// address-space limit when one is set. The status line asks for it at every update, so it is
// read from the system at most once a minute and remembered in between.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/system_info.h"

namespace platform {

class LinuxSystemInfo : public SystemInfo {
 public:
  static constexpr int64_t kFreeMemoryEveryMs = 60'000;

  // The memory figures' file and the steady clock in milliseconds, for tests.
  explicit LinuxSystemInfo(std::string meminfoPath = "/proc/meminfo",
                           std::function<int64_t()> steadyMs = {});
  std::string ProgramPath() override;
  long FreeMemoryBytes() override;

 private:
  long ReadFreeMemory() const;

  std::string meminfoPath_;
  std::function<int64_t()> steadyMs_;
  bool known_ = false;
  int64_t readAtMs_ = 0;
  long freeBytes_ = 0;
};

}  // namespace platform

#pragma once
// The program's own path from /proc/self/exe. Free memory: what the system could still give
// the program, MemAvailable of /proc/meminfo, lowered to the room left under the program's
// address-space limit when one is set.
#include "platform/system_info.h"

namespace platform {

class LinuxSystemInfo : public SystemInfo {
 public:
  std::string ProgramPath() override;
  long FreeMemoryBytes() override;
};

}  // namespace platform

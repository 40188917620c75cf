#pragma once
// Facts about the running program: its own path and the free memory it could still use.
#include <string>

namespace platform {

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  virtual std::string ProgramPath() = 0;
  virtual long FreeMemoryBytes() = 0;
};

}  // namespace platform

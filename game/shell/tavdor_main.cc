#include <vector>

#include "game/shell/startup.h"
#include "platform/linux_platform.h"

int main(int argc, char** argv) {
  platform::LinuxPlatformOptions options;
  options.terminalMayBeTheCallers = true;  // started by a BBS, it may be on the caller's terminal
  platform::LinuxPlatform linux(options);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunTavdor(linux.Get(), args);
}

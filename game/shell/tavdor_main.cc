#include <vector>

#include "game/shell/startup.h"
#include "platform/linux_platform.h"

int main(int argc, char** argv) {
  platform::LinuxPlatform linux;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunTavdor(linux.Get(), args);
}

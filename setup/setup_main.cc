// The setup program: the real platform with the sysop's mouse, and the setup run on it.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/linux_platform.h"
#include "setup/setup_command_line.h"
#include "setup/setup_main_menu.h"

int main(int argc, char** argv) {
  switch (ParseSetupCommandLine(std::vector<std::string>(argv + 1, argv + argc))) {
    case SetupRequest::kHelp:
      std::fputs(SetupHelpText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case SetupRequest::kVersion:
      std::printf("setup %s\n", TAVDOR_VERSION);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case SetupRequest::kUsage:
      std::fprintf(stderr, "%s\n", SetupUsageText().c_str());
      return 1;
    case SetupRequest::kRun:
      break;
  }
  platform::LinuxPlatform host({.mouse = true});
  return SetupMain(host.Get());
}

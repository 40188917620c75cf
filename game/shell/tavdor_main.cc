#include <cstdio>
#include <optional>
#include <vector>

#include "game/shell/command_line.h"
#include "game/shell/startup.h"
#include "platform/linux_platform.h"
#include "platform/monitor_client.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::optional<CommandLine> line = ParseCommandLine(args);
  // --help and --version answer whoever asked, before anything of a call begins.
  if (line && line->help) {
    std::fputs(HelpText().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (line && line->version) {
    std::printf("TAVDOR %s\n", TAVDOR_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // TAVDOR -W [N] is the sysop's monitor of the running nodes, not a call.
  if (line && line->watch && line->names.empty() && !line->dropFile) {
    return platform::RunMonitor(*line->watch);
  }
  platform::LinuxPlatformOptions options;
  options.terminalMayBeTheCallers = true;  // started by a BBS, it may be on the caller's terminal
  platform::LinuxPlatform linux(options);
  return RunTavdor(linux.Get(), args);
}

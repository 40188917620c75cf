#include <optional>
#include <vector>

#include "game/shell/command_line.h"
#include "game/shell/startup.h"
#include "platform/linux_platform.h"
#include "platform/monitor_client.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // TAVDOR -W [N] is the sysop's monitor of the running nodes, not a call.
  const std::optional<CommandLine> line = ParseCommandLine(args);
  if (line && line->watch && line->names.empty() && !line->dropFile) {
    return platform::RunMonitor(*line->watch);
  }
  platform::LinuxPlatformOptions options;
  options.terminalMayBeTheCallers = true;  // started by a BBS, it may be on the caller's terminal
  platform::LinuxPlatform linux(options);
  return RunTavdor(linux.Get(), args);
}

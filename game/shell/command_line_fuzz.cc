// Any bytes as a command line (arguments split at NUL bytes): the parser must survive them,
// no argument that begins with "-" may ever become part of a name, and a name never comes
// with an option (a BBS's call never turns into a local game).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  const std::optional<CommandLine> line = ParseCommandLine(args);
  if (line) {
    for (const std::string& name : line->names) {
      if (!name.empty() && name[0] == '-') std::abort();
    }
    if (!line->names.empty() && (line->dropFile || line->watch || line->sysopWatches)) {
      std::abort();
    }
  }
  return 0;
}

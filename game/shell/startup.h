#pragma once
// The game program's run sequence: local or remote mode, configuration and drop file, line and
// emulation set-up, the main menu, the goodbye and the exit code.
#include <string>
#include <vector>

#include "platform/platform.h"

// Runs one call; the arguments are the command line without the program's name. Returns the
// exit code: 0 after a normal run, 1 when the configuration file, the drop file or the
// emulation file cannot be read.
int RunTavdor(platform::Platform& platform, const std::vector<std::string>& args);

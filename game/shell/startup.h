#pragma once
// The game program's run sequence: local or remote mode, configuration and drop file, line and
// emulation set-up, the main menu, the goodbye and the exit code.
#include <string>
#include <vector>

#include "platform/platform.h"

// Runs one call; the arguments are the command line without the program's name (options, or
// the local caller's name). Returns the exit code: 0 after a normal run, 1 when the command
// line is not understood or the configuration file, the drop file or the emulation file
// cannot be read. Each of those, and a line that has no caller, is also reported in one line
// to the platform's error log.
int RunTavdor(platform::Platform& platform, const std::vector<std::string>& args);

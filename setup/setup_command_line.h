#pragma once
// setup's command line: it takes no arguments but the answers every program gives, --help
// and --version.
#include <string>
#include <vector>

enum class SetupRequest { kRun, kHelp, kVersion, kUsage };

// The request of the arguments, without the program's name: kUsage for anything else.
SetupRequest ParseSetupCommandLine(const std::vector<std::string>& args);

// The one-line usage message.
std::string SetupUsageText();
// What --help prints; lines end with a line feed.
std::string SetupHelpText();

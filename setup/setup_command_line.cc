/*
 * Maps the arguments to one request by exact comparison and holds the texts for the usage and help
 * answers.
 */
#include "setup/setup_command_line.h"

SetupRequest ParseSetupCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return SetupRequest::kRun;
  // The count is tested before the content, so --help together with --version is a usage error,
  // not help.
  if (args.size() > 1) return SetupRequest::kUsage;
  const std::string& argument = args[0];
  if (argument == "--help" || argument == "-h" || argument == "-H") return SetupRequest::kHelp;
  if (argument == "--version" || argument == "-V" || argument == "-v") {
    return SetupRequest::kVersion;
  }
  return SetupRequest::kUsage;
}

std::string SetupUsageText() { return "Usage: setup  (in a terminal of at least 80 x 25)"; }

std::string SetupHelpText() {
  // Building on the usage text keeps both messages in step; the line feed follows here because the
  // usage text has none.
  return SetupUsageText() +
         "\n"
         "Installs the TAVDOR door into a folder and edits its TAVDOR.CFG in a full-screen form.\n"
         "  Install        copies TAVDOR, setup, ANSI.EMU, TAVDOR.CFG, TAVDOR.DOC and TAVCFG.DOC\n"
         "                 from the folder setup runs from; an existing TAVDOR.CFG is kept\n"
         "  Configuration  edits the TAVDOR.CFG of the current folder\n"
         "  -h, --help     this text\n"
         "  -V, --version  the version\n"
         "TAVCFG.DOC tells what each line of TAVDOR.CFG means.\n";
}

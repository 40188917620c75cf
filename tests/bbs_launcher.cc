/*
 * Starts a door for a test the way a BBS would, and reports which files it holds open. The drop
 * file goes to disk first, then the door's description becomes the options from which PtyProgram
 * forks the program. The drop file texts and the settings functions work in pairs: the settings
 * name lines, counted from 1, of the matching text, so a line added to or moved in one has to be
 * followed in the other.
 */
#include "tests/bbs_launcher.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace e2e {
namespace {

// execv does not search PATH, so a relative program is joined to the door's folder: TAVDOR in
// /tmp/door becomes /tmp/door/TAVDOR. The child changes to that folder before execv, so doorFolder
// has to be absolute for the joined path to resolve.
ProgramOptions OptionsOf(const BbsDoor& door) {
  ProgramOptions options;
  options.path = door.program;
  if (!door.program.empty() && door.program[0] != '/') {
    options.path = door.doorFolder + "/" + door.program;
  }
  options.args = door.args;
  options.workingDirectory = door.doorFolder;
  options.columns = door.columns;
  options.rows = door.rows;
  options.environment = door.environment;
  options.charset = Charset::kCp437Bbs;
  options.standardInputFrom = door.standardInputFrom;
  return options;
}

// Runs while the base class's argument is evaluated, so the file is on disk before the fork. The
// temporary stream is flushed and closed at the end of its statement.
const BbsDoor& WithDropFile(const BbsDoor& door) {
  if (!door.dropFileName.empty()) {
    std::filesystem::create_directories(door.nodeFolder);
    std::ofstream(door.nodeFolder + "/" + door.dropFileName, std::ios::binary) << door.dropFile;
  }
  return door;
}

}  // namespace

std::string Door32Sys(const BbsCaller& caller, int commType, int handle) {
  const std::string lines[] = {std::to_string(commType),
                               std::to_string(handle),
                               std::to_string(caller.baud),
                               "Harbour Lights BBS",
                               "7",
                               caller.firstName + " " + caller.lastName,
                               caller.firstName,
                               "100",
                               std::to_string(caller.minutesLeft),
                               "1",
                               std::to_string(caller.node)};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string DorinfoDef(const BbsCaller& caller, int comPort) {
  const std::string lines[] = {"HARBOUR LIGHTS BBS",
                               "JACK",
                               "SYSOP",
                               "COM" + std::to_string(comPort),
                               std::to_string(caller.baud) + " BAUD,N,8,1",
                               "0",
                               caller.firstName,
                               caller.lastName,
                               "TOWN",
                               "1",
                               "100",
                               std::to_string(caller.minutesLeft),
                               "-1"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string TavdorConfig(const TavdorDropFileSettings& s) {
  const std::string lines[] = {"",
                               std::to_string(s.comPort),
                               "2400",
                               "Jack Sysop",
                               "Harbour Lights BBS",
                               s.nodeFolder,
                               s.dropFileName,
                               std::to_string(s.firstNameLine),
                               std::to_string(s.lastNameLine),
                               std::to_string(s.baudLine),
                               std::to_string(s.timeLimitLine) + " 0",
                               "0 0",
                               "9am",
                               "12",
                               "1",
                               "1",
                               ""};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TavdorDropFileSettings Door32Settings(const std::string& nodeFolder) {
  return {1, nodeFolder, "DOOR32.SYS", 6, 6, 3, 9};
}

TavdorDropFileSettings DorinfoSettings(const std::string& nodeFolder, int comPort) {
  // The names have lines of their own here. The drop file must be written under this same name for
  // the door to find it.
  return {comPort, nodeFolder, "DORINFO1.DEF", 7, 8, 5, 12};
}

BbsCall::BbsCall(const BbsDoor& door) : PtyProgram(OptionsOf(WithDropFile(door))) {}

std::vector<std::string> BbsCall::OpenFiles() const {
  std::vector<std::string> names;
  if (Pid() <= 0) return names;
  std::error_code error;
  const std::filesystem::path fds = "/proc/" + std::to_string(Pid()) + "/fd";
  // With an error code, a process that has gone gives an empty list instead of an exception. A
  // descriptor closed between the listing and the reading of its link is left out.
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
    if (!error) names.push_back(target.string());
  }
  return names;
}

bool BbsCall::HasOpen(const std::string& prefix) const {
  for (const std::string& name : OpenFiles()) {
    // rfind from position 0 compares at the start alone. "/dev/pts/3" therefore also matches
    // "/dev/pts/31".
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

}  // namespace e2e

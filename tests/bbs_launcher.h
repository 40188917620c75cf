#pragma once
// What a Linux BBS does to run a door for one caller: it writes the drop file in the node's
// folder and starts the door in the door's folder on the caller's pseudo-terminal, which is
// the door's standard input, output and error and its controlling terminal. The test holds
// the master side: the caller's terminal, read as an ANSI-BBS terminal shows it.
//
// Several calls may run at once (one per node), each on its own terminal.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_harness.h"

namespace e2e {

// The caller as the BBS knows them.
struct BbsCaller {
  std::string firstName = "JANE";
  std::string lastName = "CALLER";
  int baud = 38400;
  int minutesLeft = 60;
  int node = 1;
};

// Drop files as BBS packages write them. DOOR32.SYS: comm type (0 local, 1 serial, 2 telnet)
// and the handle of the connection (-1 when the door is to use its standard input and output).
std::string Door32Sys(const BbsCaller& caller, int commType, int handle);
// DORINFO1.DEF (DORINFOn.DEF for node n): "COM0" as the port is a local logon.
std::string DorinfoDef(const BbsCaller& caller, int comPort);

// TAVDOR.CFG for a door run by a BBS: its COM port, where the drop file is and which lines
// hold the caller's first and last name, speed and time limit (the other settings are the new
// file's).
struct TavdorDropFileSettings {
  int comPort = 1;
  std::string nodeFolder;
  std::string dropFileName;
  int firstNameLine, lastNameLine, baudLine, timeLimitLine;
};
std::string TavdorConfig(const TavdorDropFileSettings& settings);
// The line numbers of the two layouts above.
TavdorDropFileSettings Door32Settings(const std::string& nodeFolder);
TavdorDropFileSettings DorinfoSettings(const std::string& nodeFolder, int comPort);

struct BbsDoor {
  std::string doorFolder;  // the door starts here
  std::string program;     // absolute, or relative to the door's folder
  std::vector<std::string> args;
  std::string nodeFolder;  // where the drop file is written
  std::string dropFileName;
  std::string dropFile;                                          // its content
  std::vector<std::pair<std::string, std::string>> environment;  // added or replaced
  int columns = 80;
  int rows = 25;
  std::string standardInputFrom;  // empty: the caller's terminal
};

class BbsCall : public PtyProgram {
 public:
  // Writes the drop file, then starts the door.
  explicit BbsCall(const BbsDoor& door);

  // What the door's open descriptors name now (from /proc), e.g. "/dev/pts/3".
  std::vector<std::string> OpenFiles() const;
  // True when one of them names a path that starts with prefix.
  bool HasOpen(const std::string& prefix) const;
};

}  // namespace e2e

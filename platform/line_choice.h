#pragma once
// Which host line COM n is bound to, decided from what the program can see of its start: the
// handle a DOOR32.SYS drop file named, a COMn link in the door's folder, and what standard
// input is. In this order:
//   1. A handle handed over (DOOR32.SYS comm type 2): that descriptor when it is open, 0
//      meaning standard input and output; a handle that is not open (-1, a closed number)
//      means standard input and output too, never a fall-through.
//   2. A COMn link: to /dev/stdin, standard input and output; to anything else, that device.
//   3. Standard input is a socket: standard input and output.
//   4. Standard input is a terminal: standard input and output (a standard-input door on a
//      pseudo-terminal).
//   5. /dev/ttyS(n-1), when standard input is neither a socket nor a terminal.
#include <optional>
#include <string>

namespace platform {

enum class StandardInputKind { kSocket, kTerminal, kOther };

struct LineFacts {
  // The handle the drop file named, and whether it is an open descriptor.
  std::optional<int> handle;
  bool handleOpen = false;
  // The COMn link: absent, naming standard input, or naming a device.
  enum class Link { kNone, kStandardInput, kDevice } link = Link::kNone;
  std::string linkPath;  // the link itself, opened as the device
  StandardInputKind standardInput = StandardInputKind::kOther;
};

struct LineChoice {
  enum class Kind { kNone, kHandle, kStandardIo, kDevice } kind = Kind::kNone;
  int fd = -1;       // kHandle
  std::string path;  // kDevice

  bool operator==(const LineChoice&) const = default;
};

// COM n (1-4; any other port has no link and no serial device of its own).
LineChoice ChooseLine(int comPort, const LineFacts& facts);

}  // namespace platform

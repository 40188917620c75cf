#pragma once
// Which host line COM n is bound to, decided from what the program can see of its start: the
// handle a DOOR32.SYS drop file named, a COMn link in the door's folder, and what standard
// input, output and error are. In this order:
//   1. A handle handed over (DOOR32.SYS comm type 2): that descriptor when it is an open
//      socket or terminal and not one of the door's own descriptors, 0 meaning standard input
//      and output; any other handle (-1, a closed number, a pipe, a file, /dev/zero) means
//      standard input and output too, never a fall-through.
//   2. A COMn link: to /dev/stdin, standard input and output; to anything else, that device.
//   3. Standard input is a socket: standard input and output.
//   4. Standard input or standard output is a terminal: standard input and output (a
//      standard-input door on a pseudo-terminal).
//   5. /dev/ttyS(n-1), only when none of standard input, output and error is a terminal or a
//      socket: a door whose caller may be at one of them never opens a serial port instead.
//   6. Otherwise no line.
#include <optional>
#include <string>

namespace platform {

enum class StandardInputKind { kSocket, kTerminal, kOther };

struct LineFacts {
  // The handle the drop file named, and whether it may be the line: an open socket or
  // terminal, not one of the door's own descriptors.
  std::optional<int> handle;
  bool handleUsable = false;
  // The COMn link: absent, naming standard input, or naming a device.
  enum class Link { kNone, kStandardInput, kDevice } link = Link::kNone;
  std::string linkPath;  // the link itself, opened as the device
  StandardInputKind standardInput = StandardInputKind::kOther;
  bool standardOutputTerminal = false;
  // Whether any of standard input, output and error is a terminal or a socket.
  bool anyStandardTerminalOrSocket = false;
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

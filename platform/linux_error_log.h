#pragma once
// The BBS's log on Linux: each report is one line on standard error, unless standard error is
// the caller's line. Standard error counts as the caller's line when it is the same open file
// (the same socket, pipe or file by device and inode; the same terminal by device) as a
// descriptor the caller's line uses, or, while no line is in use, as standard input or output
// when standard input is a socket or a terminal: that is where a BBS hands its caller over.
// A report for the sysop's own terminal while the door draws on it waits until the terminal
// is given back, so that it lands below the last screen instead of inside it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_log.h"
#include "platform/linux_terminal.h"

namespace platform {

// Whether descriptor errFd is the caller's line by the rule above; lineFd is the descriptor
// the line reads, or -1 while none is in use.
bool IsCallersLine(int errFd, int lineFd);

// The text as it may go to a log or a terminal: control characters and bytes that are not
// UTF-8 become "?", so nothing read from a file can act on the terminal that shows the log.
std::string LogSafe(std::string_view text);

class LinuxErrorLog : public ErrorLog {
 public:
  explicit LinuxErrorLog(const LinuxTerminal& terminal, int fd = 2);

  void Report(std::string_view line) override;
  // The caller's line now reads this descriptor (standard input and output when it is 0).
  void LineInUse(int fd) { lineFd_ = fd; }
  // The sysop's terminal is back in its own modes: reports held for it go out now.
  void TerminalClosed();

 private:
  void Write(const std::string& line);

  const LinuxTerminal& terminal_;
  int fd_;
  int lineFd_ = -1;
  bool terminalClosed_ = false;
  std::vector<std::string> held_;
};

}  // namespace platform

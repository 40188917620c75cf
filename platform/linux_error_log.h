#pragma once
// The BBS's log on Linux: each report is one line on standard error, unless standard error is
// the caller's line. Standard error is the caller's line when it is the same open file (the
// same socket, pipe or file by device and inode; the same terminal by device) as a descriptor
// the caller's line uses; or when the caller is at one of the program's own terminals (a door
// run on the caller's pseudo-terminal) and standard error is one of them; or, before the run
// knows who is at its terminal, when it is the same as standard input or output and standard
// input is a socket or a terminal, which is where a BBS hands its caller over.
// A report for the sysop's own terminal while the door draws on it waits until the terminal
// is given back, so that it lands below the last screen instead of inside it. Before the run
// has chosen its line, a report for a socket or a terminal (where a caller may be) waits until
// it has: the caller's line may be the very same file as standard error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_log.h"
#include "platform/line_choice.h"
#include "platform/linux_terminal.h"

namespace platform {

// What the log knows of the caller's line.
struct CallersLine {
  int fd = -1;  // the descriptor the line reads (0: standard input and output), -1 for none
  // Whether the caller is at one of the program's own terminals, once the run knows.
  std::optional<bool> atTerminal;
};

// Whether descriptor errFd is the caller's line by the rule above.
bool IsCallersLine(int errFd, const CallersLine& line);

// The text as it may go to a log or a terminal: control characters and bytes that are not
// UTF-8 become "?", so nothing read from a file can act on the terminal that shows the log.
std::string LogSafe(std::string_view text);

class LinuxErrorLog : public ErrorLog {
 public:
  explicit LinuxErrorLog(const LinuxTerminal& terminal, int fd = 2);

  void Report(std::string_view line) override;
  // The caller's line now reads this descriptor (standard input and output when it is 0).
  void LineInUse(int fd) { line_.fd = fd; }
  // The line chosen for the caller, opened or not: until a line is in use, reports never go
  // to the file it would use.
  void LineChosen(const LineChoice& line);
  // Whether the caller is at one of the program's own terminals, as the run has found.
  void CallerAtTerminal(bool atTerminal);
  // The sysop's terminal is back in its own modes: reports held for it go out now.
  void TerminalClosed();

 private:
  void Write(const std::string& line);
  bool MustWait() const;
  void WriteHeld();

  const LinuxTerminal& terminal_;
  int fd_;
  CallersLine line_;
  bool terminalClosed_ = false;
  std::vector<std::string> held_;
};

}  // namespace platform

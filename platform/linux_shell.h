#pragma once
// The sysop's command interpreter ($SHELL, else /bin/sh) run on the sysop's terminal: pending
// output sent, the terminal's own modes back and the screen cleared for it, the shell in the
// terminal's foreground as its own process group, then our modes again and the screen
// repainted. Headless there is no sysop's terminal to run it on, and the shell is never
// started on the caller's line.
#include "platform/child_program.h"
#include "platform/linux_terminal.h"
#include "platform/linux_waits.h"

namespace platform {

class LinuxShell : public ChildProgram {
 public:
  LinuxShell(LinuxTerminal& terminal, LinuxWaits& waits) : terminal_(terminal), waits_(waits) {}
  bool RunShell() override;

 private:
  LinuxTerminal& terminal_;
  LinuxWaits& waits_;
};

}  // namespace platform

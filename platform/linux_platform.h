#pragma once
// The real platform of a program on Linux: video memory mirrored onto the controlling terminal
// (or headless), the terminal's keyboard in raw mode, the system clock, the speaker as the
// terminal's bell, the sysop's shell, xterm mouse reporting, the simulated serial hardware and
// the exit chain. The terminal's modes are restored on every way out, signals included.
// SIGHUP and SIGTERM note a hang-up; in local mode (no line in use) the next wait then runs the
// exit chain and ends the program with exit code 0. exit() runs the exit chain too; the normal
// end (this object destroyed) does not, since the objects that installed exit procedures
// have closed themselves and are gone by then. A remote call's sysop's console is offered to
// monitors on a Unix socket (linux_call_monitor.h), removed on every way out.
#include <memory>

#include "platform/platform.h"
#include "platform/wait_source.h"

namespace platform {

struct LinuxPlatformOptions {
  bool mouse = false;  // setup asks for xterm mouse reporting
  // The game started by a BBS may be on its caller's terminal: the terminal is held (not
  // drawn on, not read) until the run says it is the sysop's (platform/line_binding.h).
  bool terminalMayBeTheCallers = false;
};

class LinuxPlatform {
 public:
  explicit LinuxPlatform(LinuxPlatformOptions options = {});
  ~LinuxPlatform();
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Platform& Get();
  // Where the caller's line registers its waits (the serial hardware gets it too).
  WaitRegistry& Waits();

  struct Parts;  // the real parts, private to linux_platform.cc

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform

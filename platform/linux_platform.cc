#include "platform/linux_platform.h"

#include <cstdlib>

#include "platform/linux_clock.h"
#include "platform/linux_keyboard.h"
#include "platform/linux_mouse.h"
#include "platform/linux_random.h"
#include "platform/linux_serial.h"
#include "platform/linux_shell.h"
#include "platform/linux_signals.h"
#include "platform/linux_speaker.h"
#include "platform/linux_system_info.h"
#include "platform/linux_terminal.h"
#include "platform/linux_waits.h"
#include "platform/terminal_mode.h"

namespace platform {

struct LinuxPlatform::Parts {
  explicit Parts(const LinuxPlatformOptions& options)
      : terminal(video, console, options.mouse),
        ports(MakeLinuxSerialHardware(waits, [this](bool callerAtTerminal) {
          if (callerAtTerminal) {
            terminal.GiveUp();
          } else {
            terminal.Release();
          }
        })) {
    if (options.terminalMayBeTheCallers) terminal.Hold();
  }

  SignalHandlers signals;
  VideoMemory video;
  LinuxTerminal terminal;  // draws from the console's cursor; it only keeps the reference here
  LinuxSpeaker speaker{terminal};
  TextConsole console{video, speaker};
  ExitChain exitChain;
  LinuxWaits waits{terminal, exitChain};
  LinuxClock clock{waits};
  LinuxKeyboard keyboard{terminal, waits};
  LinuxRandom random;
  LinuxShell child{terminal, waits};
  LinuxMouse mouse{terminal};
  std::unique_ptr<PortIo> ports;
  LinuxSystemInfo system;
  Platform platform{video, console, keyboard, clock, speaker, random,
                    waits, child, mouse, *ports, exitChain, system, static_cast<LinuxSerialHardware&>(*ports)};
};

namespace {

// The platform of the running program, for exit(): its exit chain runs and its terminal is
// restored. Only one exists at a time.
LinuxPlatform::Parts* running = nullptr;

void AtExit() {
  if (running != nullptr) {
    LinuxPlatform::Parts* parts = running;
    running = nullptr;
    parts->exitChain.Run();
    parts->terminal.Close();
  }
  RestoreActiveTerminal();
}

}  // namespace

LinuxPlatform::LinuxPlatform(LinuxPlatformOptions options)
    : parts_(std::make_unique<Parts>(options)) {
  static const bool registered = std::atexit(AtExit) == 0;
  (void)registered;
  running = parts_.get();
}

// At the normal end the program's objects that installed exit procedures are already gone
// (their own close ran), so the chain is not run here; exit() and signals run it.
LinuxPlatform::~LinuxPlatform() {
  if (running == parts_.get()) running = nullptr;
  parts_->waits.FlushAll();
  parts_->terminal.Close();
}

Platform& LinuxPlatform::Get() { return parts_->platform; }

WaitRegistry& LinuxPlatform::Waits() { return parts_->waits; }

}  // namespace platform

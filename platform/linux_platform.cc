#include "platform/linux_platform.h"

#include <cstdlib>

#include "platform/linux_call_log.h"
#include "platform/linux_call_monitor.h"
#include "platform/linux_clock.h"
#include "platform/linux_error_log.h"
#include "platform/linux_keyboard.h"
#include "platform/linux_mouse.h"
#include "platform/linux_node_play_point.h"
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
namespace {

// The waits' registry as the serial hardware sees it: the error log learns which descriptor
// the caller's line uses, so that it never writes a report to the caller.
class LineNotingRegistry : public WaitRegistry {
 public:
  LineNotingRegistry(WaitRegistry& waits, LinuxErrorLog& errors) : waits_(waits), errors_(errors) {}
  void Add(WaitSource* source) override { waits_.Add(source); }
  void Remove(WaitSource* source) override { waits_.Remove(source); }
  void UseLine(int fd) override {
    errors_.LineInUse(fd);
    waits_.UseLine(fd);
  }
  void WaitForLine() override { waits_.WaitForLine(); }

 private:
  WaitRegistry& waits_;
  LinuxErrorLog& errors_;
};

}  // namespace

struct LinuxPlatform::Parts {
  explicit Parts(const LinuxPlatformOptions& options)
      : terminal(video, console, options.mouse),
        ports(MakeLinuxSerialHardware(lineWaits,
                                      [this](bool callerAtTerminal, const LineChoice& line) {
                                        errors.LineChosen(line);
                                        errors.CallerAtTerminal(callerAtTerminal);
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
  LinuxSpeaker speaker{terminal, [this] { monitor.Bell(); }};
  TextConsole console{video, speaker};
  ExitChain exitChain;
  LinuxWaits waits{terminal, exitChain};
  LinuxErrorLog errors{terminal};
  LineNotingRegistry lineWaits{waits, errors};
  LinuxCallMonitor monitor{video, console, terminal, waits};
  LinuxNodePlayPoint nodePlay{waits};
  LinuxClock clock{waits};
  LinuxKeyboard keyboard{terminal, waits};
  LinuxRandom random;
  LinuxShell child{terminal, waits};
  LinuxMouse mouse{terminal};
  std::unique_ptr<PortIo> ports;
  LinuxSystemInfo system;
  LinuxCallLog callLog;
  Platform platform{video,
                    console,
                    keyboard,
                    clock,
                    speaker,
                    random,
                    waits,
                    child,
                    mouse,
                    *ports,
                    exitChain,
                    system,
                    static_cast<LinuxSerialHardware&>(*ports),
                    errors,
                    monitor,
                    callLog,
                    nodePlay};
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
    parts->monitor.End();
    if (parts->errors.HoldsStartFailure()) parts->terminal.ClearAtClose();
    parts->nodePlay.StopListening();
    parts->terminal.Close();
    parts->errors.TerminalClosed();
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
  parts_->monitor.End();
  if (parts_->errors.HoldsStartFailure()) parts_->terminal.ClearAtClose();
  parts_->nodePlay.StopListening();
  parts_->terminal.Close();
  parts_->errors.TerminalClosed();
}

Platform& LinuxPlatform::Get() { return parts_->platform; }

WaitRegistry& LinuxPlatform::Waits() { return parts_->waits; }

}  // namespace platform

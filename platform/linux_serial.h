#pragma once
// The serial hardware of the real platform: the simulated UARTs of COM1 to COM4 and the
// interrupt controller, each UART's line side bound to a host line when the driver first
// reaches it, by the order of line_choice.h. A TCP socket line speaks telnet. When nothing
// can be bound, no UART answers at the port.
//
// Whether the local terminal is the sysop's console follows from the run and the same choice:
// only in a local run or a call the sysop watches (-S), and never when the line
// is one of the program's own terminals or shares standard input, output or error with the
// terminal (own_terminal.h).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/host_line.h"
#include "platform/line_binding.h"
#include "platform/line_choice.h"
#include "platform/simulated_serial.h"
#include "platform/wait_source.h"

namespace platform {

// Told once per run whether the local terminal is the sysop's console (false) or not (true: the
// caller may be at it), with the line chosen (kNone for a local run from the command line).
using TerminalVerdict = std::function<void(bool callerAtTerminal, const LineChoice& line)>;

class LinuxSerialHardware : public SimulatedSerialHardware, public LineBinding {
 public:
  LinuxSerialHardware(WaitRegistry& waits, TerminalVerdict verdict);
  void UseDescriptor(int comPort, int fd) override;
  void SysopAtTerminal() override;
  void SysopWatches() override { sysopWatches_ = true; }
  void LineSettled(int comPort) override;

 private:
  std::optional<int> Handle(int comPort) const;
  void DecideFor(const LineChoice& choice);
  void Decide(bool callerAtTerminal, const LineChoice& choice);

  std::map<int, int> descriptors_;
  bool sysopWatches_ = false;
  TerminalVerdict verdict_;
  bool decided_ = false;
};

std::unique_ptr<LinuxSerialHardware> MakeLinuxSerialHardware(WaitRegistry& waits,
                                                             TerminalVerdict verdict = {});

// The line COM n would be bound to, the COMn link looked for in folder; handle is the one a
// DOOR32.SYS drop file named, if any. Opens nothing.
LineChoice ChooseHostLine(int comPort, std::optional<int> handle, const std::string& folder);
// The host line of that choice, opened; nullptr when there is none.
std::unique_ptr<HostLine> OpenHostLine(const LineChoice& choice);
std::unique_ptr<HostLine> BindHostLine(int comPort, std::optional<int> handle,
                                       const std::string& folder);

}  // namespace platform

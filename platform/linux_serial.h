#pragma once
// The serial hardware of the real platform: the simulated UARTs of COM1 to COM4 and the
// interrupt controller, each UART's line side bound to a host line when the driver first
// reaches it. COM n is bound, in this order, to:
//   a descriptor the BBS handed over (DOOR32.SYS), 0 meaning standard input and output;
//   "COMn" in the current folder: a link to /dev/stdin makes the line standard input and
//     output, any other names a tty device, opened as a serial device;
//   standard input and output, when standard input is a socket;
//   /dev/ttyS(n-1), as a serial device.
// A TCP socket line speaks telnet. When nothing can be bound, no UART answers at the port.
#include <map>
#include <memory>
#include <string>

#include "platform/host_line.h"
#include "platform/line_binding.h"
#include "platform/simulated_serial.h"
#include "platform/wait_source.h"

namespace platform {

class LinuxSerialHardware : public SimulatedSerialHardware, public LineBinding {
 public:
  explicit LinuxSerialHardware(WaitRegistry& waits);
  void UseDescriptor(int comPort, int fd) override;

 private:
  std::map<int, int> descriptors_;
};

std::unique_ptr<LinuxSerialHardware> MakeLinuxSerialHardware(WaitRegistry& waits);

// The host line of COM n by the rules above, with the COMn link looked for in folder;
// descriptor is the handed-over one or -1. nullptr when there is none.
std::unique_ptr<HostLine> BindHostLine(int comPort, int descriptor, const std::string& folder);

}  // namespace platform

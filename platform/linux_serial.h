#pragma once
// The serial hardware of the real platform: the simulated UARTs of COM1 to COM4 and the
// interrupt controller, each UART's line side bound to a host line when the driver first
// reaches it.
#include <memory>

#include "platform/port_io.h"
#include "platform/wait_source.h"

namespace platform {

std::unique_ptr<PortIo> MakeLinuxSerialHardware(WaitRegistry& waits);

}  // namespace platform

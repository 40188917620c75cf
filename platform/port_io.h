#pragma once
// The PC's serial hardware as the driver sees it: I/O ports, the processor's interrupt flag
// and the interrupt vector table. On Linux a simulated UART and interrupt controller answer.
#include <cstdint>
#include <functional>

namespace platform {

class PortIo {
 public:
  using Handler = std::function<void()>;
  virtual ~PortIo() = default;
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
  virtual void OutWord(uint16_t port, uint16_t value) = 0;  // low byte to port, high to port+1
  virtual void DisableInterrupts() = 0;
  virtual void EnableInterrupts() = 0;
  virtual Handler GetVector(uint8_t number) = 0;
  virtual void SetVector(uint8_t number, Handler handler) = 0;

  // The receive side's flow control on a simulated line: the host side hands the UART at
  // base only as many bytes as the driver's receive ring has room for, and holds the rest,
  // as a modem holds data under flow control; when the driver purges its ring, what the host
  // side has received up to then goes too. Hardware without a host side ignores both.
  using RoomProbe = std::function<int()>;
  virtual void SetReceiveRoom(uint16_t /*base*/, RoomProbe /*room*/) {}
  virtual void ReceivePurged(uint16_t /*base*/) {}
};

}  // namespace platform

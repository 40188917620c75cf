#pragma once
// The host's end of a simulated UART: where the caller's bytes come from and go to, and the
// modem lines. A descriptor (socket, pseudo-terminal, serial device) on Linux; an in-memory
// line in tests.
#include <cstdint>

namespace platform {

struct ModemLines {
  bool cts = true;
  bool dsr = true;
  bool ri = false;
  bool dcd = true;
};

class HostLine {
 public:
  virtual ~HostLine() = default;

  // Takes in what the host has for the UART now, without blocking for input, and sees the
  // modem lines anew. The UART calls it whenever the program looks at the modem status, so
  // every poll of the carrier also brings in the caller's keys.
  virtual void Poll() = 0;
  // The next received byte, when one is there.
  virtual bool NextByte(uint8_t& byte) = 0;

  // False while the host side cannot take more (a slow caller): the UART's holding register
  // then stays full until Poll finds room.
  virtual bool ReadyToSend() = 0;
  // One byte to the caller; it leaves with the next batch.
  virtual void Send(uint8_t byte) = 0;
  // Hands the collected batch to the host.
  virtual void Flush() = 0;

  virtual ModemLines Modem() = 0;
  virtual void SetModemControl(bool dtr, bool rts) = 0;
  // Line control (data bits, parity, stop bits, break) and the divisor latch, for lines that
  // have a real speed and format.
  virtual void SetLineControl(uint8_t /*lcr*/) {}
  virtual void SetDivisor(uint16_t /*divisor*/) {}

  // The descriptor an idle wait should watch for input, or -1.
  virtual int PollFd() const { return -1; }
};

}  // namespace platform

#pragma once
// The host's end of a simulated UART: where the caller's bytes come from and go to, and the
// modem lines. A descriptor (socket, pseudo-terminal, serial device) on Linux; an in-memory
// line in tests.
#include <cstddef>
#include <cstdint>

#include "codec/caller_terminal.h"
#include "platform/wait_source.h"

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

  // Takes in what the host has for the UART now, without blocking, and sees the modem lines
  // anew. The UART calls it whenever the program looks at the modem status.
  virtual void Poll() = 0;
  // The next received byte, when one is there.
  virtual bool NextByte(uint8_t& byte) = 0;
  // False when NextByte would give nothing now, for lines that keep track (ShowInput); the
  // UART asks it at every look at its registers, so it is no virtual call.
  bool HasInput() const { return hasInput_; }
  // The driver emptied its receive ring: everything received up to now is dropped.
  virtual void Purge() {}

  // False while the host side cannot take more (a slow caller): the UART's holding register
  // then stays full until Poll finds room.
  virtual bool ReadyToSend() = 0;
  // One byte to the caller; it leaves with the next batch.
  virtual void Send(uint8_t byte) = 0;
  // How many bytes Send would take now, one after the other, with ReadyToSend true after
  // each: the UART may collect that many and hand them over in one piece with SendPiece,
  // before the line's next Flush (and before anyone else reaches the line through the UART).
  // Bytes a line adds of its own meanwhile (a telnet answer read during Poll) go out before
  // that piece. 0: every byte goes to Send as it is transmitted.
  virtual size_t SendRoom() { return 0; }
  virtual void SendPiece(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) Send(bytes[i]);
  }
  // Hands the collected batch to the host.
  virtual void Flush() = 0;

  virtual ModemLines Modem() = 0;
  virtual void SetModemControl(bool dtr, bool rts) = 0;
  // Line control (data bits, parity, stop bits, break) and the divisor latch, for lines that
  // have a real speed and format.
  virtual void SetLineControl(uint8_t /*lcr*/) {}
  virtual void SetDivisor(uint16_t /*divisor*/) {}

  // What an idle wait should watch for this line, and what it then saw (WaitSource).
  virtual WaitInterest Interest() { return {}; }
  virtual void Ready(short /*inEvents*/, short /*outEvents*/) {}

  // What the caller's telnet client has told of its terminal so far (a line that speaks no
  // telnet, or only receives it, tells nothing and awaits nothing).
  virtual CallerTerminal Terminal() { return {}; }

 protected:
  // Whether NextByte has a byte now; a line that never says stays asked every time.
  void ShowInput(bool has) { hasInput_ = has; }

 private:
  bool hasInput_ = true;
};

}  // namespace platform

#pragma once
// One 8250/16450 UART as the serial driver sees it through its eight registers: receive buffer
// and transmit holding register, interrupt enable, identification with the 8250's priorities,
// line control with the divisor latch, modem control, line and modem status, scratch.
//
// The line side is a host line, bound the first time the UART is reached; when none can be
// bound nothing answers at the UART's address (every register reads FFh). The transmitter is
// as fast as the host line lets it be: a byte written to the holding register goes to the host
// at once and the register is empty again, unless the host is not ready for more. A line that
// says how much it has room for (HostLine::SendRoom) gets what is transmitted into that room
// in one piece, before its next flush and whenever anyone else reaches it. A received
// byte is loaded into the receive buffer as soon as the buffer is free and the driver's ring
// has room (the host side holds the rest, as a modem under flow control). There is no FIFO and
// no loopback mode, and a simulated line has no overrun, parity, framing or break errors, so
// there is never a line status interrupt.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host_line.h"

namespace platform {

class SimulatedUart {
  static constexpr uint8_t kIerReceive = 0x01;
  static constexpr uint8_t kIerTransmit = 0x02;
  static constexpr uint8_t kIerModemStatus = 0x08;
  static constexpr uint8_t kMcrOut2 = 0x08;
  static constexpr uint8_t kNoInterrupt = 0x01;
  static constexpr uint8_t kReceiveId = 0x04;
  static constexpr uint8_t kTransmitId = 0x02;
  static constexpr uint8_t kModemStatusId = 0x00;

 public:
  using Binder = std::function<std::unique_ptr<HostLine>()>;
  explicit SimulatedUart(Binder binder);
  ~SimulatedUart();
  SimulatedUart(const SimulatedUart&) = delete;
  SimulatedUart& operator=(const SimulatedUart&) = delete;

  // Register access by offset 0-7 from the base address. The registers the driver reaches
  // for every byte it sends are answered here, inline (the modem status in one call); the
  // others in ReadOther, WriteOther.
  uint8_t Read(int offset) {
    if (!Reach()) return 0xFF;
    switch (offset & 7) {
      case 1:
        return DivisorAccess() ? static_cast<uint8_t>(divisor_ >> 8) : ier_;
      case 2: {
        LoadReceiver();
        const uint8_t id = Identification();
        // Reading the identification acknowledges a transmit interrupt.
        if (id == kTransmitId) transmitInterrupt_ = false;
        ShowIrq();
        return id;
      }
      case 3:
        return lcr_;
      case 4:
        return mcr_;
      case 5: {
        LoadReceiver();
        RefreshTransmitter();
        ShowIrq();
        return static_cast<uint8_t>((dataReady_ ? 0x01 : 0) | (holdingEmpty_ ? 0x60 : 0));
      }
      case 6:
        return ModemStatus();
      case 7:
        return scratch_;
      default:
        return ReadOther(offset);
    }
  }
  void Write(int offset, uint8_t value) {
    if (!Reach()) return;
    switch (offset & 7) {
      case 0:
        if (DivisorAccess()) break;
        Transmit(value);
        ShowIrq();
        return;
      case 1:
        if (DivisorAccess()) break;
        ier_ = value & 0x0F;
        // Enabling the transmit interrupt with the holding register empty raises it at once.
        if ((ier_ & kIerTransmit) && holdingEmpty_) transmitInterrupt_ = true;
        ShowIrq();
        return;
      default:
        break;
    }
    WriteOther(offset, value);
  }

  // The interrupt output as the PC's bus sees it: a pending interrupt, gated by OUT2.
  bool IrqRaised() const { return line_ && (mcr_ & kMcrOut2) && (ier_ & PendingCauses()) != 0; }
  // Where the bus keeps the level of the interrupt output: the UART sets or clears `bit` of
  // `levels` whenever its registers change, so that the bus need not ask each UART at every
  // port access.
  // (An unsigned word, not a byte: a store through a byte pointer could change any member as
  // far as the compiler knows, and every one would be read again after it.)
  void WireIrq(unsigned* levels, unsigned bit) {
    irqLevels_ = levels;
    irqBit_ = bit;
    ShowIrq();
  }
  // Takes in what the host line has and sees the modem lines anew (each modem status read
  // does this too).
  void Service();
  void FlushLine();
  // The driver's room for received bytes (none given: no limit), and its purge.
  void SetReceiveRoom(std::function<int()> room) { receiveRoom_ = std::move(room); }
  void PurgeReceived();
  // The holding register is full because the host side takes no more (a caller who does not
  // read): a program that looks at the modem status now is waiting for room.
  bool TransmitterStalled() const { return line_ && !holdingEmpty_; }
  // Received bytes loaded so far, to tell whether a service brought the program input.
  unsigned long Loaded() const { return loaded_; }

  bool Bound() const { return line_ != nullptr; }
  HostLine* Line() {
    HandOver();
    return line_.get();
  }

  // The registers as they stand, for tests and the hardware's bookkeeping.
  uint8_t Ier() const { return ier_; }
  uint8_t Lcr() const { return lcr_; }
  uint8_t Mcr() const { return mcr_; }
  uint16_t Divisor() const { return divisor_; }
  // The 8250's priorities: received data, then transmit holding register empty, then a
  // modem status change; 01h when nothing is pending.
  uint8_t Identification() const {
    if (!line_) return kNoInterrupt;
    if ((ier_ & kIerReceive) && dataReady_) return kReceiveId;
    if ((ier_ & kIerTransmit) && transmitInterrupt_) return kTransmitId;
    if ((ier_ & kIerModemStatus) && modemDelta_) return kModemStatusId;
    return kNoInterrupt;
  }

 private:
  bool Reach() { return reached_ ? line_ != nullptr : ReachFirst(); }
  bool ReachFirst();
  bool DivisorAccess() const { return (lcr_ & 0x80) != 0; }
  // The causes that are there, each at its enable bit in IER.
  uint8_t PendingCauses() const {
    return static_cast<uint8_t>(dataReady_ | transmitInterrupt_ << 1 | (modemDelta_ != 0) << 3);
  }
  void ShowIrq() {
    if (irqLevels_ == nullptr) return;
    *irqLevels_ = (*irqLevels_ & ~irqBit_) | (IrqRaised() ? irqBit_ : 0u);
  }
  uint8_t ReadOther(int offset);
  // The modem status register: a look at it services the line first (as Service does).
  uint8_t ModemStatus();
  void WriteOther(int offset, uint8_t value);
  // A line with room takes the byte at once (the holding register is empty again and raises
  // its interrupt); it is collected and handed over with the ones after it.
  void Transmit(uint8_t byte) {
    if (room_ == 0) {
      TransmitWithoutRoom(byte);
      return;
    }
    piece_.push_back(static_cast<char>(byte));
    --room_;
    transmitInterrupt_ = true;
    holdingEmpty_ = true;
  }
  void TransmitWithoutRoom(uint8_t byte);
  // What was transmitted into the line's room goes to the line.
  void HandOver();
  void LoadReceiver() {
    if (!dataReady_ && line_->HasInput()) LoadWaitingByte();
  }
  void LoadWaitingByte();
  // The holding register empties when the host can take the byte; that raises the transmit
  // interrupt.
  void RefreshTransmitter() {
    const bool ready = room_ > 0 || line_->ReadyToSend();
    if (ready && !holdingEmpty_) transmitInterrupt_ = true;
    holdingEmpty_ = ready;
  }
  void RefreshModem();

  Binder binder_;
  bool reached_ = false;
  std::unique_ptr<HostLine> line_;

  uint8_t rbr_ = 0;
  bool dataReady_ = false;
  bool holdingEmpty_ = true;
  bool transmitInterrupt_ = false;
  uint8_t ier_ = 0;
  uint8_t lcr_ = 0x03;
  // DTR and RTS on, as a BBS leaves the line it hands over.
  uint8_t mcr_ = 0x03;
  uint8_t scratch_ = 0;
  uint16_t divisor_ = 0x000C;
  ModemLines modem_;
  uint8_t modemDelta_ = 0;
  std::function<int()> receiveRoom_;
  unsigned long loaded_ = 0;
  // The bytes transmitted since the last hand-over, and how many more the line has room for.
  std::string piece_;
  size_t room_ = 0;
  unsigned* irqLevels_ = nullptr;
  unsigned irqBit_ = 0;
};

}  // namespace platform

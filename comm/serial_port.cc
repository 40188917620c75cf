#include "comm/serial_port.h"

namespace {

// These tables are indexed by COM number; entry 0 is a filler that Open's range check keeps out of
// use. COM1 and COM3 share IRQ 4, COM2 and COM4 share IRQ 3.
constexpr uint16_t kBase[5] = {0, 0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr uint8_t kVector[5] = {0, 0x0C, 0x0B, 0x0C, 0x0B};
constexpr uint8_t kIrq[5] = {0, 4, 3, 4, 3};
constexpr uint8_t kLineFormat[5] = {0x03, 0x1A, 0x0A, 0x3A, 0x2A};

constexpr uint16_t kPicCommand = 0x20;
constexpr uint16_t kPicMask = 0x21;
constexpr uint8_t kEndOfInterrupt = 0x20;

constexpr uint8_t kMcrDtr = 0x01;
constexpr uint8_t kMcrRts = 0x02;
constexpr uint8_t kIerReceive = 0x01;
constexpr uint8_t kIerTransmit = 0x02;
constexpr uint8_t kLsrHoldingEmpty = 0x20;
constexpr uint8_t kMsrCts = 0x10;
constexpr uint8_t kMsrDcd = 0x80;
constexpr uint8_t kLcrDivisorAccess = 0x80;
constexpr uint8_t kLcrBreak = 0x40;

// Disables interrupts for one scope: the main flow's changes to shared state.
class InterruptsOff {
 public:
  // The destructor enables interrupts without regard to their earlier state, so these scopes must
  // not be nested.
  explicit InterruptsOff(platform::PortIo& ports) : ports_(ports) { ports_.DisableInterrupts(); }
  ~InterruptsOff() { ports_.EnableInterrupts(); }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  platform::PortIo& ports_;
};

}  // namespace

// The hook in the exit chain may outlive the driver (the chain runs when the program ends);
// it reaches the driver only while the driver exists.
struct SerialPort::HookState {
  SerialPort* port = nullptr;
  platform::ExitChain::Procedure saved;
};

SerialPort::SerialPort(platform::PortIo& ports, platform::ExitChain& exitChain)
    : ports_(ports), exitChain_(exitChain), hook_(std::make_shared<HookState>()) {
  hook_->port = this;
  hook_->saved = exitChain_.Current();
  std::shared_ptr<HookState> hook = hook_;
  platform::ExitChain* chain = &exitChain_;
  exitChain_.Install([hook, chain] { ExitHook(*hook, *chain); });
}

SerialPort::~SerialPort() {
  Close();
  hook_->port = nullptr;
}

void SerialPort::ExitHook(HookState& hook, platform::ExitChain& chain) {
  if (hook.port != nullptr) hook.port->Close();
  // The earlier procedure goes back in before the chain runs again; otherwise Run would come back
  // to this hook.
  chain.Install(hook.saved);
  chain.Run();
}

int SerialPort::Open(uint16_t port) {
  if (portOpen_) return 3;
  if (port < 1 || port > 4) return 1;
  const uint16_t base = kBase[port];
  data_ = base;
  ier_ = base + 1;
  iir_ = base + 2;
  lcr_ = base + 3;
  mcr_ = base + 4;
  lsr_ = base + 5;
  msr_ = base + 6;
  vector_ = kVector[port];
  irqBit_ = static_cast<uint8_t>(1u << kIrq[port]);

  savedIer_ = ports_.In(ier_);
  ports_.Out(ier_, 0);
  // A port without a chip does not read back the 0 just written; an empty bus typically gives FFh.
  if (ports_.In(ier_) != 0) return 2;

  {
    InterruptsOff off(ports_);
    savedMask_ = ports_.In(kPicMask);
    // The IRQ line stays masked while the rings are reset and the vector changes hands.
    ports_.Out(kPicMask, savedMask_ | irqBit_);
  }
  PurgeOutput();
  PurgeInput();
  savedVector_ = ports_.GetVector(vector_);
  ports_.SetVector(vector_, [this] { Interrupt(); });
  ports_.SetReceiveRoom(base, [this] { return kRxSize - rxCount_; });
  portOpen_ = true;
  // A 16550 whose FIFO earlier software left on would report identification values the
  // routine does not know; on an 8250 or 16450 this write goes nowhere.
  ports_.Out(iir_, 0);
  // Sets 8N1 and also clears divisor access, without which the IER write below would go to the
  // divisor latch.
  ports_.Out(lcr_, 0x03);
  {
    InterruptsOff off(ports_);
    savedMcr_ = ports_.In(mcr_);
    // Keeps DTR as found and turns on RTS and OUT2, which on a PC gates the UART's interrupt to
    // the controller. For example 1Dh becomes 0Bh.
    ports_.Out(mcr_, static_cast<uint8_t>((savedMcr_ & 0x01) | 0x0A));
  }
  ports_.Out(ier_, kIerReceive);
  {
    InterruptsOff off(ports_);
    ports_.Out(kPicMask, ports_.In(kPicMask) & static_cast<uint8_t>(~irqBit_));
  }
  return 0;
}

void SerialPort::Close() {
  if (!portOpen_) return;
  portOpen_ = false;
  ports_.Out(mcr_, savedMcr_ | kMcrDtr | kMcrRts);
  ports_.Out(ier_, savedIer_);
  {
    InterruptsOff off(ports_);
    const uint8_t now = ports_.In(kPicMask);
    // Only this port's bit comes from the saved mask, so changes others made meanwhile survive:
    // now A9h and saved B8h with bit 10h give B9h.
    ports_.Out(kPicMask, static_cast<uint8_t>((now & ~irqBit_) | (savedMask_ & irqBit_)));
  }
  ports_.SetVector(vector_, savedVector_);
  ports_.SetReceiveRoom(data_, nullptr);
}

void SerialPort::Interrupt() {
  // Bits 3 and up are 0 on an 8250 or 16450; a 16550 with its FIFO still on sets them, and its
  // character timeout (6) then counts as received data.
  for (uint8_t id = ports_.In(iir_); (id & 0x01) == 0; id = ports_.In(iir_)) {
    switch ((id >> 1) & 0x03) {
      case 2: {  // received data
        // The byte is read even when the ring is full, because the read is what clears the cause;
        // without it the loop would not end.
        const uint8_t byte = ports_.In(data_);
        if (rxCount_ < kRxSize) {
          rxRing_[rxHead_] = byte;
          rxHead_ = rxHead_ >= kRxSize ? 1 : rxHead_ + 1;
          ++rxCount_;
        }
        break;
      }
      case 1:  // transmit holding register empty
        if (txCount_ <= 0) {
          // SendByte switches this interrupt on again with the next byte.
          ports_.Out(ier_, ports_.In(ier_) & static_cast<uint8_t>(~kIerTransmit));
        } else if (ports_.In(lsr_) & kLsrHoldingEmpty) {
          ports_.Out(data_, txRing_[txTail_]);
          txTail_ = txTail_ >= kTxSize ? 1 : txTail_ + 1;
          --txCount_;
        }
        break;
      case 0:  // modem status change
        ports_.In(msr_);
        break;
      case 3:  // line status
        ports_.In(lsr_);
        break;
    }
  }
  ports_.Out(kPicCommand, kEndOfInterrupt);
}

void SerialPort::SendByte(uint8_t byte) {
  if (!portOpen_) return;
  while (!CanSend()) {
    if (!Carrier()) return;
  }
  InterruptsOff off(ports_);
  Queue(byte);
  ports_.Out(ier_, ports_.In(ier_) | kIerTransmit);
}

void SerialPort::SendBytes(const uint8_t* bytes, size_t size) {
  // Bytes queued since the transmit interrupt was last enabled: they must be on their way
  // before the driver waits for room, and when the run ends.
  bool queued = false;
  // The last look found CTS low: the next byte begins with SendByte's wait.
  bool held = false;
  for (size_t i = 0; i < size && portOpen_; ++i) {
    const bool ringFull = txCount_ >= kTxSize;
    if (held || !CanSend()) {
      if (queued) StartTransmitter();
      queued = false;
      // A ring that was only full has room once the transmitter has run; otherwise this is
      // SendByte's wait.
      if (held || !ringFull || !CanSend()) {
        held = false;
        bool carrier = true;
        do {
          carrier = Carrier();
        } while (carrier && !CanSend());
        if (!carrier) continue;  // this byte is given up, as SendByte gives it up
      }
    }
    // This byte and the ones after it while the ring has room and CTS allows (one look a
    // byte, as SendByte looks), under one disabling of interrupts.
    InterruptsOff off(ports_);
    Queue(bytes[i]);
    queued = true;
    while (i + 1 < size && txCount_ < kTxSize) {
      if (ctsFlow_ && !ClearToSend()) {
        held = true;
        break;
      }
      Queue(bytes[++i]);
    }
    // At the run's end or with the ring full, the transmitter starts while interrupts are
    // still off: the interrupt comes as they are enabled again.
    if (!held && (i + 1 >= size || txCount_ >= kTxSize)) {
      ports_.Out(ier_, ports_.In(ier_) | kIerTransmit);
      queued = false;
    }
  }
  if (queued && portOpen_) StartTransmitter();
}

void SerialPort::Queue(uint8_t byte) {
  txRing_[txHead_] = byte;
  txHead_ = txHead_ >= kTxSize ? 1 : txHead_ + 1;
  ++txCount_;
}

void SerialPort::StartTransmitter() {
  InterruptsOff off(ports_);
  ports_.Out(ier_, ports_.In(ier_) | kIerTransmit);
}

uint8_t SerialPort::ReadByte() {
  if (!portOpen_) return 0;
  while (rxCount_ == 0) {
    if (!Carrier()) return 0;
  }
  InterruptsOff off(ports_);
  const uint8_t byte = rxRing_[rxTail_];
  rxTail_ = rxTail_ >= kRxSize ? 1 : rxTail_ + 1;
  --rxCount_;
  return byte;
}

bool SerialPort::DataWaiting() const { return rxCount_ > 0; }

void SerialPort::PurgeInput() {
  InterruptsOff off(ports_);
  rxCount_ = 0;
  rxHead_ = 1;
  rxTail_ = 1;
  if (data_ != 0) ports_.ReceivePurged(data_);
}

void SerialPort::PurgeOutput() {
  InterruptsOff off(ports_);
  txCount_ = 0;
  txHead_ = 1;
  txTail_ = 1;
}

bool SerialPort::Carrier() { return portOpen_ && (ports_.In(msr_) & kMsrDcd) != 0; }

bool SerialPort::ClearToSend() { return portOpen_ && (ports_.In(msr_) & kMsrCts) != 0; }

bool SerialPort::CanSend() {
  if (portOpen_ && txCount_ >= kTxSize) return false;
  return ctsFlow_ ? ClearToSend() : true;
}

void SerialPort::SetSpeed(uint16_t bitsPerSecond) {
  if (!portOpen_) return;
  // A speed of 1 would need divisor 115200, which does not fit 16 bits; 2 gives 57600.
  const uint32_t speed = bitsPerSecond < 2 ? 2 : bitsPerSecond;
  const uint16_t divisor = static_cast<uint16_t>(115200u / speed);
  // While divisor access is on, the data and IER addresses reach the divisor, so the interrupt
  // routine must not run in between.
  InterruptsOff off(ports_);
  ports_.Out(lcr_, ports_.In(lcr_) | kLcrDivisorAccess);
  ports_.OutWord(data_, divisor);
  ports_.Out(lcr_, ports_.In(lcr_) & static_cast<uint8_t>(~kLcrDivisorAccess));
}

// Acts on the port of the last open even when that open failed, as the door sets the format
// right after opening; before any open there is no port to act on.
void SerialPort::SetLineFormat(int format, int stopBits) {
  if (lcr_ == 0 || format < 0 || format > 4) return;
  uint8_t value = kLineFormat[format];
  if (stopBits == 2) value |= 0x04;
  InterruptsOff off(ports_);
  // Format 1 with 2 stop bits over 43h gives 40h | 1Ah | 04h = 5Eh.
  ports_.Out(lcr_, static_cast<uint8_t>((ports_.In(lcr_) & kLcrBreak) | value));
}

void SerialPort::ChangeMcr(uint8_t andMask, uint8_t orMask) {
  if (!portOpen_) return;
  InterruptsOff off(ports_);
  ports_.Out(mcr_, static_cast<uint8_t>((ports_.In(mcr_) & andMask) | orMask));
}

void SerialPort::RaiseDtr() { ChangeMcr(0xFF, kMcrDtr); }
void SerialPort::DropDtr() { ChangeMcr(static_cast<uint8_t>(~kMcrDtr), 0); }
void SerialPort::RaiseRts() { ChangeMcr(0xFF, kMcrRts); }
void SerialPort::DropRts() { ChangeMcr(static_cast<uint8_t>(~kMcrRts), 0); }

void SerialPort::CtsFlowOn() {
  if (portOpen_) ctsFlow_ = true;
}

void SerialPort::CtsFlowOff() {
  if (portOpen_) ctsFlow_ = false;
}

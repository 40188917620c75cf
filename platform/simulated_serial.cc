#include "platform/simulated_serial.h"

#include <bit>

namespace platform {
namespace {

constexpr uint16_t kBase[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr int kIrqOfCom[4] = {4, 3, 4, 3};
constexpr uint16_t kPicCommand = 0x20;
constexpr uint16_t kPicMask = 0x21;
constexpr uint8_t kFirstIrqVector = 0x08;
// A bound on the interrupts taken in one go; only a handler that keeps raising its own line
// would reach it.
constexpr int kDeliveryLimit = 100000;

}  // namespace

class SimulatedSerialHardware::LineWaitSource : public WaitSource {
 public:
  LineWaitSource(SimulatedSerialHardware& hardware, SimulatedUart& uart)
      : hardware_(hardware), uart_(uart) {}
  bool Flush() override {
    uart_.FlushLine();
    return hardware_.Service();
  }
  WaitInterest Interest() override {
    // The source joins the registry while the binder is still running, before the UART holds its
    // line; until then the interest is empty.
    return uart_.Bound() ? uart_.Line()->Interest() : WaitInterest{};
  }
  void Ready(short inEvents, short outEvents) override {
    if (!uart_.Bound()) return;
    uart_.Line()->Ready(inEvents, outEvents);
    hardware_.Service();
  }

 private:
  SimulatedSerialHardware& hardware_;
  SimulatedUart& uart_;
};

SimulatedSerialHardware::SimulatedSerialHardware(LineFactory factory, WaitRegistry* waits)
    : waits_(waits) {
  for (int i = 0; i < 4; ++i) {
    const int com = i + 1;
    uarts_[i] =
        std::make_unique<SimulatedUart>([this, factory, com]() -> std::unique_ptr<HostLine> {
          std::unique_ptr<HostLine> line = factory ? factory(com) : nullptr;
          if (line && waits_ != nullptr) {
            sources_[com - 1] = std::make_unique<LineWaitSource>(*this, *uarts_[com - 1]);
            waits_->Add(sources_[com - 1].get());
            const WaitInterest interest = line->Interest();
            if (interest.in.fd >= 0) waits_->UseLine(interest.in.fd);
            if (interest.out.fd >= 0 && interest.out.fd != interest.in.fd) {
              waits_->UseLine(interest.out.fd);
            }
          }
          return line;
        });
    uarts_[i]->WireIrq(&uartLevels_, 1u << i);
    uartAtEighth_[kBase[i] >> 3] = uarts_[i].get();
  }
  for (unsigned levels = 0; levels < irqLinesOf_.size(); ++levels) {
    for (int i = 0; i < 4; ++i) {
      if (levels & (1u << i)) irqLinesOf_[levels] |= static_cast<uint8_t>(1u << kIrqOfCom[i]);
    }
  }
}

SimulatedSerialHardware::~SimulatedSerialHardware() {
  // The registry was given plain pointers to the sources, so they leave it before they are
  // destroyed.
  for (auto& source : sources_) {
    if (source && waits_ != nullptr) waits_->Remove(source.get());
  }
  Flush();
}

uint8_t SimulatedSerialHardware::In(uint16_t port) {
  uint8_t value = 0xFF;
  int offset = 0;
  if (SimulatedUart* uart = UartAt(port, offset)) {
    // A program that looks at the modem status while its transmitter is full is waiting for
    // the caller to take output: it rests until there is room (or a hang-up, or input).
    if (offset == 6 && waits_ != nullptr && !delivering_ && uart->TransmitterStalled()) {
      waits_->WaitForLine();
    }
    value = uart->Read(offset);
  } else if (port == kPicMask) {
    value = mask_;
  } else if (port == kPicCommand) {
    value = requested_;  // the request register, as after reset
  }
  UpdateIrqLines();
  Deliver();
  return value;
}

void SimulatedSerialHardware::Out(uint16_t port, uint8_t value) {
  int offset = 0;
  if (port == kPicMask) {
    mask_ = value;
  } else if (port == kPicCommand) {
    if (value == 0x20) {
      // Non-specific end of interrupt: the highest-priority line in service (the lowest bit).
      inService_ &= static_cast<uint8_t>(inService_ - 1);
    } else if ((value & 0xF8) == 0x60) {
      inService_ &= static_cast<uint8_t>(~(1u << (value & 7)));
    }
  } else if (SimulatedUart* uart = UartAt(port, offset)) {
    uart->Write(offset, value);
  }
  UpdateIrqLines();
  Deliver();
}

void SimulatedSerialHardware::OutWord(uint16_t port, uint16_t value) {
  // One bus cycle on the PC; no interrupt comes between the two bytes.
  const bool enabled = interruptsEnabled_;
  interruptsEnabled_ = false;
  Out(port, static_cast<uint8_t>(value & 0xFF));
  Out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
  // Put back rather than switched on, so a caller that had interrupts disabled keeps them so;
  // Deliver then takes what the two bytes raised.
  interruptsEnabled_ = enabled;
  Deliver();
}

void SimulatedSerialHardware::DisableInterrupts() { interruptsEnabled_ = false; }

void SimulatedSerialHardware::EnableInterrupts() {
  interruptsEnabled_ = true;
  Deliver();
}

PortIo::Handler SimulatedSerialHardware::GetVector(uint8_t number) {
  return vectors_[number] ? *vectors_[number] : Handler{};
}

void SimulatedSerialHardware::SetVector(uint8_t number, Handler handler) {
  if (delivering_ && vectors_[number]) {
    replacedWhileDelivering_.push_back(std::move(vectors_[number]));
  }
  vectors_[number] = handler ? std::make_unique<Handler>(std::move(handler)) : nullptr;
}

bool SimulatedSerialHardware::Service() {
  // Counts are compared because a handler run by Deliver may already have read the byte out of the
  // receive buffer.
  unsigned long before = 0, after = 0;
  for (auto& uart : uarts_) before += uart->Loaded();
  for (auto& uart : uarts_) uart->Service();
  UpdateIrqLines();
  Deliver();
  for (auto& uart : uarts_) after += uart->Loaded();
  return after != before;
}

void SimulatedSerialHardware::SetReceiveRoom(uint16_t base, RoomProbe room) {
  int offset = 0;
  if (SimulatedUart* uart = UartAt(base, offset)) uart->SetReceiveRoom(std::move(room));
}

void SimulatedSerialHardware::ReceivePurged(uint16_t base) {
  int offset = 0;
  if (SimulatedUart* uart = UartAt(base, offset)) uart->PurgeReceived();
}

void SimulatedSerialHardware::Flush() {
  for (auto& uart : uarts_) uart->FlushLine();
}

void SimulatedSerialHardware::DeliverPending() {
  delivering_ = true;
  for (int taken = 0; taken < kDeliveryLimit; ++taken) {
    // The highest-priority request that is not masked, unless a line of the same or a higher
    // priority is in service: that one and every lower priority wait for its end.
    const unsigned pending = requested_ & static_cast<uint8_t>(~mask_);
    const unsigned first = pending & (0u - pending);
    const unsigned serving = inService_ & (0u - inService_);
    if (first == 0 || (serving != 0 && serving <= first)) break;
    const int irq = std::countr_zero(first);
    const uint8_t bit = static_cast<uint8_t>(1u << irq);
    requested_ &= static_cast<uint8_t>(~bit);
    inService_ |= bit;
    Handler* handler = vectors_[static_cast<uint8_t>(kFirstIrqVector + irq)].get();
    interruptsEnabled_ = false;
    if (handler != nullptr) {
      (*handler)();
    } else {
      inService_ &= static_cast<uint8_t>(~bit);
    }
    interruptsEnabled_ = true;  // the return from interrupt restores the flag
    UpdateIrqLines();
  }
  delivering_ = false;
  replacedWhileDelivering_.clear();
}

}  // namespace platform

#pragma once
// The PC's serial hardware, simulated: the four UARTs at 3F8h, 2F8h, 3E8h and 2E8h, the 8259
// interrupt controller (mask at 21h, commands at 20h), the processor's interrupt flag and the
// vector table. COM1 and COM3 raise IRQ 4 (vector 0Ch), COM2 and COM4 IRQ 3 (vector 0Bh).
//
// An interrupt is delivered synchronously, between two port accesses, when its IRQ line has
// risen, is unmasked and not in service, and interrupts are enabled: the handler at the
// vector runs with interrupts disabled, and the line stays in service until the end of
// interrupt command. An IRQ with no handler installed is acknowledged as the BIOS's default
// handler would.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/host_line.h"
#include "platform/port_io.h"
#include "platform/simulated_uart.h"
#include "platform/wait_source.h"

namespace platform {

class SimulatedSerialHardware : public PortIo {
 public:
  // The host line of COM n (1-4), asked for when the driver first reaches that UART; nullptr
  // when there is none.
  using LineFactory = std::function<std::unique_ptr<HostLine>(int comPort)>;

  // With a registry, every bound line becomes a wait source of the real platform: its batch
  // is flushed and its input taken in whenever the program is about to wait, and the line's
  // descriptor is announced with UseLine.
  explicit SimulatedSerialHardware(LineFactory factory, WaitRegistry* waits = nullptr);
  ~SimulatedSerialHardware() override;
  SimulatedSerialHardware(const SimulatedSerialHardware&) = delete;
  SimulatedSerialHardware& operator=(const SimulatedSerialHardware&) = delete;

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  void OutWord(uint16_t port, uint16_t value) override;
  void DisableInterrupts() override;
  void EnableInterrupts() override;
  Handler GetVector(uint8_t number) override;
  void SetVector(uint8_t number, Handler handler) override;
  void SetReceiveRoom(uint16_t base, RoomProbe room) override;
  void ReceivePurged(uint16_t base) override;

  // Takes in what the bound lines have and delivers the interrupts that raises, as an
  // interrupt would arrive while the program waits. True when it loaded received bytes.
  bool Service();
  // Hands every bound line's batch to the host.
  void Flush();

  SimulatedUart& Uart(int comPort) { return *uarts_[comPort - 1]; }
  uint8_t InterruptMask() const { return mask_; }
  uint8_t InService() const { return inService_; }
  bool InterruptsEnabled() const { return interruptsEnabled_; }

 private:
  class LineWaitSource;
  // The UART and register offset at an I/O address, or nullptr.
  SimulatedUart* UartAt(uint16_t port, int& offset) {
    offset = port & 7;
    return port < 0x400 ? uartAtEighth_[port >> 3] : nullptr;
  }
  // The controller latches a request on the rising edge of an IRQ line.
  void UpdateIrqLines() {
    const uint8_t high = irqLinesOf_[uartLevels_];
    requested_ |= static_cast<uint8_t>(high & ~lineHigh_);
    lineHigh_ = high;
  }
  void Deliver() {
    if (interruptsEnabled_ && !delivering_ && (requested_ & ~mask_) != 0) DeliverPending();
  }
  void DeliverPending();

  // Which UART answers in each block of eight I/O addresses below 400h, or nullptr.
  std::array<SimulatedUart*, 128> uartAtEighth_{};

  std::array<std::unique_ptr<SimulatedUart>, 4> uarts_;
  WaitRegistry* waits_;
  std::array<std::unique_ptr<LineWaitSource>, 4> sources_;
  // Each handler stays where it is while it runs, even when it installs another in its place:
  // the one it replaced is kept until the delivery ends.
  std::array<std::unique_ptr<Handler>, 256> vectors_;
  std::vector<std::unique_ptr<Handler>> replacedWhileDelivering_;
  // Bit n: the interrupt output of COM n+1; and the IRQ lines each set of outputs raises.
  unsigned uartLevels_ = 0;
  std::array<uint8_t, 16> irqLinesOf_{};
  bool interruptsEnabled_ = true;
  bool delivering_ = false;
  // As the BIOS leaves it: IRQ 3, 4, 5 and 7 masked.
  uint8_t mask_ = 0xB8;
  uint8_t requested_ = 0;
  uint8_t inService_ = 0;
  uint8_t lineHigh_ = 0;
};

}  // namespace platform

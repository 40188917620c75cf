#pragma once
// The driver of one 8250/16450 UART on COM1 to COM4 with its own interrupt routine, a
// 128-byte receive ring and a 32-byte transmit ring.
//
// The interrupt routine shares the rings with the main flow; every change the main flow makes
// to a count, a head or tail, IER, MCR or the interrupt controller's mask happens with
// interrupts disabled.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/exit_chain.h"
#include "platform/port_io.h"

class SerialPort {
 public:
  static constexpr int kRxSize = 128;
  static constexpr int kTxSize = 32;

  // Installs the exit hook, so that the port is closed on every way out of the program.
  SerialPort(platform::PortIo& ports, platform::ExitChain& exitChain);
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // 0 success, 1 port outside 1-4, 2 no UART answers, 3 a port is already open.
  int Open(uint16_t port);
  void Close();
  void Interrupt();
  // Waits for room in the transmit ring; gives the byte up when the carrier is gone.
  void SendByte(uint8_t byte);
  // As SendByte for each byte in turn (the same waits, the same clear-to-send look before
  // each byte, the same bytes given up), but what the ring has room for is queued together
  // and the transmit interrupt enabled once for it, so that one interrupt sends many bytes.
  void SendBytes(const uint8_t* bytes, size_t size);
  // Waits for a byte; 0 when the port is closed or the carrier is gone.
  uint8_t ReadByte();
  bool DataWaiting() const;
  void PurgeInput();
  void PurgeOutput();
  bool Carrier();
  bool ClearToSend();
  bool CanSend();
  void SetSpeed(uint16_t bitsPerSecond);
  // Format 0-4 (8N, 7E, 7O, 7 space, 7 mark); 2 stop bits or one.
  void SetLineFormat(int format, int stopBits);
  void RaiseDtr();
  void DropDtr();
  void RaiseRts();
  void DropRts();
  void CtsFlowOn();
  void CtsFlowOff();
  bool IsOpen() const { return portOpen_; }

  // Ring positions, slots numbered from 1, for tests of the wrap.
  int RxHead() const { return rxHead_; }
  int RxTail() const { return rxTail_; }
  int TxHead() const { return txHead_; }
  int TxTail() const { return txTail_; }
  int TxCount() const { return txCount_; }

 private:
  struct HookState;
  // Closes the port and hands over to the exit procedure installed before the driver's.
  static void ExitHook(HookState& hook, platform::ExitChain& chain);
  void ChangeMcr(uint8_t andMask, uint8_t orMask);
  // Puts one byte in the transmit ring, which has room for it.
  void Queue(uint8_t byte);
  // Enables the transmit interrupt, for what the ring holds.
  void StartTransmitter();

  platform::PortIo& ports_;
  platform::ExitChain& exitChain_;
  std::shared_ptr<HookState> hook_;

  bool portOpen_ = false;
  bool ctsFlow_ = false;
  uint16_t data_ = 0, ier_ = 0, iir_ = 0, lcr_ = 0, mcr_ = 0, lsr_ = 0, msr_ = 0;
  uint8_t vector_ = 0;
  uint8_t irqBit_ = 0;
  uint8_t savedIer_ = 0;
  uint8_t savedMcr_ = 0;
  uint8_t savedMask_ = 0;
  platform::PortIo::Handler savedVector_;

  // Slot 0 of each ring is unused, so that the slot numbers are the indices.
  std::array<uint8_t, kRxSize + 1> rxRing_{};
  uint16_t rxHead_ = 1, rxTail_ = 1, rxCount_ = 0;
  std::array<uint8_t, kTxSize + 1> txRing_{};
  int16_t txHead_ = 1, txTail_ = 1, txCount_ = 0;
};

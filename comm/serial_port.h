#pragma once
// The driver of one 8250/16450 UART on COM1 to COM4 with its own interrupt routine, a
// 128-byte receive ring and a 32-byte transmit ring.
#include <cstdint>

#include "platform/exit_chain.h"
#include "platform/port_io.h"

class SerialPort {
 public:
  SerialPort(platform::PortIo& ports, platform::ExitChain& exitChain);

  // 0 success, 1 port outside 1-4, 2 no UART answers, 3 a port is already open.
  int Open(uint16_t port);
  void Close();
  void SendByte(uint8_t byte);
  uint8_t ReadByte();
  bool DataWaiting() const;
  void PurgeInput();
  void PurgeOutput();
  bool Carrier();
  bool ClearToSend();
  bool CanSend();
  void SetSpeed(uint16_t bitsPerSecond);
  void SetLineFormat(int format, int stopBits);
  void RaiseDtr();
  void DropDtr();
  void RaiseRts();
  void DropRts();
  void CtsFlowOn();
  void CtsFlowOff();
  bool IsOpen() const { return portOpen_; }

 private:
  platform::PortIo& ports_;
  platform::ExitChain& exitChain_;
  bool portOpen_ = false;
  int rxCount_ = 0;
};

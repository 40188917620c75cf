// Placeholder until the driver lands: no port ever opens, so every line operation behaves as
// on a closed port.
#include "comm/serial_port.h"

SerialPort::SerialPort(platform::PortIo& ports, platform::ExitChain& exitChain)
    : ports_(ports), exitChain_(exitChain) {}

int SerialPort::Open(uint16_t port) {
  if (portOpen_) return 3;
  if (port < 1 || port > 4) return 1;
  return 2;
}
void SerialPort::Close() {}
void SerialPort::SendByte(uint8_t) {}
uint8_t SerialPort::ReadByte() { return 0; }
bool SerialPort::DataWaiting() const { return rxCount_ > 0; }
void SerialPort::PurgeInput() { rxCount_ = 0; }
void SerialPort::PurgeOutput() {}
bool SerialPort::Carrier() { return false; }
bool SerialPort::ClearToSend() { return false; }
bool SerialPort::CanSend() { return true; }
void SerialPort::SetSpeed(uint16_t) {}
void SerialPort::SetLineFormat(int, int) {}
void SerialPort::RaiseDtr() {}
void SerialPort::DropDtr() {}
void SerialPort::RaiseRts() {}
void SerialPort::DropRts() {}
void SerialPort::CtsFlowOn() {}
void SerialPort::CtsFlowOff() {}

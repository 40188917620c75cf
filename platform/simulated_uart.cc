#include "platform/simulated_uart.h"

#include <algorithm>

namespace platform {
namespace {

constexpr uint8_t kMcrDtr = 0x01;
constexpr uint8_t kMcrRts = 0x02;

}  // namespace

// At most this much is collected before it goes to the line.
constexpr size_t kLargestPiece = 32768;

SimulatedUart::SimulatedUart(Binder binder) : binder_(std::move(binder)) {}

SimulatedUart::~SimulatedUart() { HandOver(); }

bool SimulatedUart::ReachFirst() {
  reached_ = true;
  if (binder_) line_ = binder_();
  if (line_) {
    line_->SetModemControl((mcr_ & kMcrDtr) != 0, (mcr_ & kMcrRts) != 0);
    modem_ = line_->Modem();
  }
  ShowIrq();
  return line_ != nullptr;
}

// Data; Read answers the others.
uint8_t SimulatedUart::ReadOther(int offset) {
  switch (offset & 7) {
    case 0: {
      if (DivisorAccess()) return static_cast<uint8_t>(divisor_ & 0xFF);
      // The next byte is loaded when the identification is read again: by then the
      // interrupt routine has stored this one, and the ring's room is known.
      const uint8_t byte = rbr_;
      dataReady_ = false;
      ShowIrq();
      return byte;
    }
    default:
      return 0xFF;  // the registers Read answers itself
  }
}

// The divisor latch and the registers Write leaves to it.
void SimulatedUart::WriteOther(int offset, uint8_t value) {
  switch (offset & 7) {
    case 0:  // with divisor access on: Write takes data and IER
      divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
      line_->SetDivisor(divisor_);
      break;
    case 1:
      divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
      line_->SetDivisor(divisor_);
      break;
    case 2:
      break;  // the FIFO control of later UARTs; a 16450 has none
    case 3: {
      const uint8_t before = lcr_;
      lcr_ = value;
      if ((before & 0x7F) != (value & 0x7F)) line_->SetLineControl(value);
      break;
    }
    case 4: {
      const uint8_t before = mcr_;
      mcr_ = value & 0x1F;
      if ((before ^ mcr_) & (kMcrDtr | kMcrRts)) {
        line_->SetModemControl((mcr_ & kMcrDtr) != 0, (mcr_ & kMcrRts) != 0);
      }
      ShowIrq();
      break;
    }
    case 5:
    case 6:
      break;  // status registers: writes are for factory tests only
    default:
      scratch_ = value;
      break;
  }
}

void SimulatedUart::TransmitWithoutRoom(uint8_t byte) {
  HandOver();
  room_ = std::min(line_->SendRoom(), kLargestPiece);
  if (room_ > 0) {
    Transmit(byte);
    return;
  }
  line_->Send(byte);
  transmitInterrupt_ = false;
  holdingEmpty_ = false;
  RefreshTransmitter();
}

void SimulatedUart::HandOver() {
  room_ = 0;
  if (piece_.empty()) return;
  line_->SendPiece(reinterpret_cast<const uint8_t*>(piece_.data()), piece_.size());
  piece_.clear();
}

void SimulatedUart::LoadWaitingByte() {
  if (receiveRoom_ && receiveRoom_() <= 0) return;
  uint8_t byte = 0;
  if (line_->NextByte(byte)) {
    rbr_ = byte;
    dataReady_ = true;
    ++loaded_;
  }
}

void SimulatedUart::PurgeReceived() {
  if (!line_) return;
  dataReady_ = false;
  line_->Purge();
  ShowIrq();
}

void SimulatedUart::RefreshModem() {
  const ModemLines now = line_->Modem();
  // Changes add up until a status read: CTS lost in one refresh and regained in the next still
  // shows.
  if (now.cts != modem_.cts) modemDelta_ |= 0x01;
  if (now.dsr != modem_.dsr) modemDelta_ |= 0x02;
  if (modem_.ri && !now.ri) modemDelta_ |= 0x04;  // trailing edge of ring
  if (now.dcd != modem_.dcd) modemDelta_ |= 0x08;
  modem_ = now;
}

uint8_t SimulatedUart::ModemStatus() {
  line_->Poll();
  RefreshModem();
  RefreshTransmitter();
  LoadReceiver();
  uint8_t status = modemDelta_;
  if (modem_.cts) status |= 0x10;
  if (modem_.dsr) status |= 0x20;
  if (modem_.ri) status |= 0x40;
  if (modem_.dcd) status |= 0x80;
  modemDelta_ = 0;
  ShowIrq();
  return status;
}

void SimulatedUart::Service() {
  if (!line_) return;
  line_->Poll();
  RefreshModem();
  RefreshTransmitter();
  LoadReceiver();
  ShowIrq();
}

void SimulatedUart::FlushLine() {
  if (!line_) return;
  HandOver();
  line_->Flush();
}

}  // namespace platform

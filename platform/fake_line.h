#pragma once
// An in-memory caller's line for tests of the serial driver and the door's remote paths: the
// caller's bytes are queued in `incoming`, as the host side holds them, and reach the UART
// when the hardware next polls the line and the driver's ring has room; a purge of the ring
// drops them. Everything sent is kept in `sent`. The modem lines, the host's readiness and a hook
// run on every poll are the test's to set.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_line.h"
#include "platform/simulated_serial.h"

namespace platform {

class FakeLine {
 public:
  std::deque<uint8_t> incoming;
  std::string sent;
  int flushes = 0;
  int polls = 0;
  int purges = 0;
  bool ready = true;    // the host takes bytes
  int sendBudget = -1;  // how many more it takes before it stalls; -1 without end
  ModemLines modem;
  bool dtr = true;
  bool rts = true;
  std::vector<uint8_t> lineControls;
  uint16_t divisor = 0;
  // Runs on every poll: a test drops the carrier or frees the transmitter here.
  std::function<void()> onPoll;

  void Type(std::string_view bytes) {
    for (char c : bytes) incoming.push_back(static_cast<uint8_t>(c));
  }
  void HangUp() { modem.dcd = false; }

  // The hardware's end of this line.
  std::unique_ptr<HostLine> MakeEnd() { return std::make_unique<End>(*this); }

 private:
  class End : public HostLine {
   public:
    explicit End(FakeLine& line) : line_(line) {}
    void Poll() override {
      ++line_.polls;
      if (line_.onPoll) line_.onPoll();
    }
    bool NextByte(uint8_t& byte) override {
      if (line_.incoming.empty()) return false;
      byte = line_.incoming.front();
      line_.incoming.pop_front();
      return true;
    }
    void Purge() override {
      ++line_.purges;
      line_.incoming.clear();
    }
    bool ReadyToSend() override { return line_.ready && line_.sendBudget != 0; }
    void Send(uint8_t byte) override {
      line_.sent.push_back(static_cast<char>(byte));
      if (line_.sendBudget > 0) --line_.sendBudget;
    }
    void Flush() override { ++line_.flushes; }
    ModemLines Modem() override { return line_.modem; }
    void SetModemControl(bool dtr, bool rts) override {
      line_.dtr = dtr;
      line_.rts = rts;
    }
    void SetLineControl(uint8_t lcr) override { line_.lineControls.push_back(lcr); }
    void SetDivisor(uint16_t divisor) override { line_.divisor = divisor; }

   private:
    FakeLine& line_;
  };
};

// The simulated serial hardware with an in-memory line on each COM port that is `present`.
struct FakeSerial {
  FakeLine lines[4];
  bool present[4] = {true, true, true, true};
  SimulatedSerialHardware hardware{[this](int com) -> std::unique_ptr<HostLine> {
    return present[com - 1] ? lines[com - 1].MakeEnd() : nullptr;
  }};

  FakeLine& Line(int com) { return lines[com - 1]; }
  // The caller's bytes arrive, as the UART would see them between two polls of the program.
  void Arrive(int com, std::string_view bytes) {
    Line(com).Type(bytes);
    hardware.Service();
  }
};

}  // namespace platform

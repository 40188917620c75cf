// Placeholder until the simulated UART lands: no UART answers at any address.
#include "platform/linux_serial.h"

#include <map>

namespace platform {
namespace {

class NoSerialHardware : public PortIo {
 public:
  uint8_t In(uint16_t) override { return 0xFF; }
  void Out(uint16_t, uint8_t) override {}
  void OutWord(uint16_t, uint16_t) override {}
  void DisableInterrupts() override {}
  void EnableInterrupts() override {}
  Handler GetVector(uint8_t number) override { return vectors_[number]; }
  void SetVector(uint8_t number, Handler handler) override { vectors_[number] = std::move(handler); }

 private:
  std::map<uint8_t, Handler> vectors_;
};

}  // namespace

std::unique_ptr<PortIo> MakeLinuxSerialHardware(WaitRegistry&) {
  return std::make_unique<NoSerialHardware>();
}

}  // namespace platform

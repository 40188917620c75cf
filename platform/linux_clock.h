#pragma once
// The system clock: local date and time of day, a steady millisecond count, and pauses that
// send pending output before they sleep.
#include "platform/clock.h"
#include "platform/linux_waits.h"

namespace platform {

class LinuxClock : public Clock {
 public:
  explicit LinuxClock(LinuxWaits& waits) : waits_(waits) {}
  DateTime Now() override;
  int64_t SteadyMs() override;
  void Pause(int milliseconds) override { waits_.Sleep(milliseconds); }

 private:
  LinuxWaits& waits_;
};

}  // namespace platform

#pragma once
// The step a waiting loop takes when a pass found nothing new: the real one flushes pending
// output and blocks for a few milliseconds on the keyboard and the line (never past the next
// clock minute), so an idle program uses next to no CPU; the fake advances the virtual clock.
namespace platform {

class Idle {
 public:
  virtual ~Idle() = default;
  virtual void Step() = 0;
};

}  // namespace platform

#pragma once
// The speaker as the sysop's terminal's bell: one BEL at the start of a tone, at most one per
// quarter second (a melody of short tones would otherwise ring as a burst). Silent headless.
// A sysop's monitor that watches hears it too.
#include <cstdint>
#include <functional>

#include "platform/linux_terminal.h"
#include "platform/speaker.h"

namespace platform {

class LinuxSpeaker : public Speaker {
 public:
  static constexpr int kBellGapMs = 250;
  explicit LinuxSpeaker(LinuxTerminal& terminal, std::function<void()> monitorBell = {})
      : terminal_(terminal), monitorBell_(std::move(monitorBell)) {}
  void Sound(int hertz) override;
  void NoSound() override {}

 private:
  LinuxTerminal& terminal_;
  std::function<void()> monitorBell_;
  int64_t lastBellMs_ = -kBellGapMs;
};

}  // namespace platform

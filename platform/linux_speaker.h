#pragma once
// The speaker as the sysop's terminal's bell: one BEL at the start of a tone, at most one per
// quarter second (a melody of short tones would otherwise ring as a burst). Silent headless.
#include <cstdint>

#include "platform/linux_terminal.h"
#include "platform/speaker.h"

namespace platform {

class LinuxSpeaker : public Speaker {
 public:
  static constexpr int kBellGapMs = 250;
  explicit LinuxSpeaker(LinuxTerminal& terminal) : terminal_(terminal) {}
  void Sound(int hertz) override;
  void NoSound() override {}

 private:
  LinuxTerminal& terminal_;
  int64_t lastBellMs_ = -kBellGapMs;
};

}  // namespace platform

#pragma once
// The hosting node's screen as the joining node gets it: rows 1 to 24 of video memory (the
// status line stays each node's own), as runs of the cells that changed since the last time
// and the cursor when it moved. The first time sends every cell.
#include <array>
#include <cstdint>
#include <string>

#include "nodeplay/play_protocol.h"
#include "platform/video_memory.h"

namespace nodeplay {

class ScreenSender {
 public:
  // Appends the messages that bring the other node up to date; nothing when nothing changed.
  void Changes(const platform::VideoMemory& video, Cursor cursor, std::string& out);

 private:
  // Unchanged cells between two changed ones that a run carries rather than starting anew
  // (a cell costs two bytes, a new run five).
  static constexpr int kJoinGap = 2;
  std::array<uint8_t, kRows * kColumns * 2> sent_{};
  bool first_ = true;
  Cursor cursor_{0, 0};
};

}  // namespace nodeplay

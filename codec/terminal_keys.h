#pragma once
// The sysop's keys as the terminal sends them: bytes decoded into PC keys (mouse reports handed
// on apart), queued for the program. A sequence cut short waits for the rest of its bytes for
// a while counted from its latest byte's arrival, not from when the program looks, so that a
// lone ESC becomes a key on time even while the program is pausing.
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "codec/key_decoder.h"

namespace platform {

class TerminalKeys {
 public:
  // More keys than anyone types ahead; beyond it new input is dropped, as the PC's keyboard
  // buffer drops keys when full.
  static constexpr size_t kQueueLimit = 1024;

  // nowMs: a steady clock in milliseconds.
  explicit TerminalKeys(std::function<int64_t()> nowMs) : nowMs_(std::move(nowMs)) {}

  // Bytes that have just arrived from the terminal.
  void Feed(std::string_view bytes, std::vector<MouseReport>& mouse);
  // A partial sequence whose wait has run out becomes keys.
  void Expire();
  // Milliseconds until a partial sequence's wait runs out, or -1 when none waits.
  int WaitLeftMs() const;

  std::deque<uint8_t>& Queue() { return queue_; }
  // Keys decoded elsewhere (a monitor's) join the queue, within its limit.
  void Push(std::string_view keys);
  void Clear();
  int64_t NowMs() const { return nowMs_(); }

 private:
  std::function<int64_t()> nowMs_;
  KeyDecoder decoder_;
  int64_t partialSinceMs_ = 0;
  std::deque<uint8_t> queue_;
};

}  // namespace platform

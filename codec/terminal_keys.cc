/*
 * Passes terminal bytes through decoder_ into queue_, with partialSinceMs_ timing out a sequence
 * left incomplete.
 */
#include "codec/terminal_keys.h"

#include <string>

namespace platform {

void TerminalKeys::Feed(std::string_view bytes, std::vector<MouseReport>& mouse) {
  // An empty read must not restart the wait of a sequence already pending.
  if (bytes.empty()) return;
  std::string keys;
  decoder_.Feed(bytes, keys, mouse);
  if (decoder_.Partial()) partialSinceMs_ = nowMs_();
  Push(keys);
}

void TerminalKeys::Expire() {
  if (WaitLeftMs() != 0) return;
  std::string keys;
  decoder_.Expire(keys);
  Push(keys);
}

int TerminalKeys::WaitLeftMs() const {
  if (!decoder_.Partial()) return -1;
  const int64_t left = KeyDecoder::kPartialWaitMs - (nowMs_() - partialSinceMs_);
  return left < 0 ? 0 : static_cast<int>(left);
}

void TerminalKeys::Clear() {
  queue_.clear();
  std::string dropped;
  decoder_.Expire(dropped);
}

void TerminalKeys::Push(std::string_view keys) {
  // All or nothing: with 1020 keys queued, a push of five is dropped whole, so no decoded key is
  // cut in half.
  if (queue_.size() + keys.size() <= kQueueLimit)
    queue_.insert(queue_.end(), keys.begin(), keys.end());
}

}  // namespace platform

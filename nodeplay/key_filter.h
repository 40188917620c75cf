#pragma once
// The joining caller's keys as the hosting node lets them through: only what player 2 plays
// with. Printable characters (code page 437, for the message line too), Enter, Backspace, and
// the four arrows as ESC [ A to D, whole. Everything else is dropped: other control
// characters, a PC extended key (0 and its scan code: F1-F10, Alt keys), function keys and
// Alt keys of terminals (ESC O ..., ESC [ ... other than the arrows, ESC and a character), and
// sequences with parameters, however long. So no byte of the other caller can become
// one of this node's sysop keys or be read as a part of one.
#include <cstdint>
#include <string>
#include <string_view>

namespace nodeplay {

class KeyFilter {
 public:
  // Appends what passes of bytes to out; a sequence cut between two calls is completed (or
  // dropped) by the next.
  void Feed(std::string_view bytes, std::string& out);

 private:
  enum class State { kGround, kNul, kEscape, kCsi, kSs3 };
  State state_ = State::kGround;
  int length_ = 0;     // bytes of the sequence so far
  bool plain_ = true;  // a CSI with no parameter yet
};

}  // namespace nodeplay

#pragma once
// What a monitor lets through to its terminal of the screen bytes a node sends: the forms the
// sysop's screen renderer writes and nothing else. Printable characters in UTF-8, the bell,
// and cursor moves, clears and colours (ESC [ digits and ";" then H, C, J or m). Every other
// control character, C1 control, escape sequence or broken UTF-8 is dropped, so that whatever
// answers on a node's socket cannot reach the sysop's terminal with sequences of its own.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class MonitorScreenFilter {
 public:
  // Appends what may pass of bytes to out; a sequence cut between two calls is completed by
  // the next.
  void Feed(std::string_view bytes, std::string& out);

 private:
  static constexpr size_t kMaxSequence = 32;
  enum class State { kGround, kEscape, kCsi, kUtf8 };
  void Ground(uint8_t byte, std::string& out);

  State state_ = State::kGround;
  std::string held_;   // the sequence or character so far
  bool plain_ = true;  // the sequence has only digits and ";" so far
  int utf8Left_ = 0;
  char32_t utf8Char_ = 0;
};

}  // namespace platform

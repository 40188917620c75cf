#pragma once
// The door's code page 437 output as a UTF-8 caller's terminal is sent it: every byte that
// the local screen shows as a glyph (box drawing, blocks, arrows, the control range's faces
// and arrows alike) becomes that glyph's UTF-8 form; the controls the screen acts on (BEL,
// BS, LF, CR) and escape sequences pass as they are. It follows the sequences the way the
// local interpreter does, so that what the caller sees is what the sysop sees.
#include <cstdint>

class Utf8Encoder {
 public:
  static constexpr int kMaxBytes = 3;  // every glyph of the set lies below U+10000

  // Writes what the terminal is sent for one byte into out; returns how many bytes.
  int Encode(uint8_t byte, char (&out)[kMaxBytes]);
  void Reset() { state_ = State::kText; }

 private:
  enum class State { kText, kEscape, kCsi };
  int Glyph(uint8_t byte, char (&out)[kMaxBytes]);
  State state_ = State::kText;
};

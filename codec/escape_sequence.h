#pragma once
// The shape of an escape sequence that a caller's terminal sends for a key, byte by byte
// after the ESC: CSI (ESC "[" parameters final), SS3 (ESC "O" final), the Linux console's
// ESC "[" "[" letter, ESC with intermediates and a final, and ESC with one character (what
// many terminals send for Alt and a key). Only the state is kept, never the bytes, and a
// sequence ends after a bounded length, so an endless one from the line cannot hold a prompt.
#include <cstdint>

class EscapeSequence {
 public:
  // The longest sequence taken whole; bytes past it are read as keys again.
  static constexpr int kMaxLength = 32;

  enum class Step {
    kMore,     // the byte belongs to the sequence, which goes on
    kEnd,      // the byte ends the sequence
    kNotPart,  // the byte is no part of it: the sequence ended before it (a lone ESC, when
               // it is the first byte after the ESC), and the byte is a key of its own
  };

  // The next byte after the ESC (or after the bytes fed so far). Once a byte has ended the
  // sequence (kEnd or kNotPart), the next sequence takes a new object.
  Step Feed(uint8_t byte);
  // No byte after the ESC yet.
  bool AtStart() const { return length_ == 0; }

 private:
  enum class State { kAfterEsc, kCsiStart, kCsi, kSs3, kLinuxFunction, kIntermediate };
  State state_ = State::kAfterEsc;
  int length_ = 0;
};

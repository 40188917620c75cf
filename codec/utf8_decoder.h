#pragma once
// What a UTF-8 caller types, as the code page 437 bytes the door reads: ASCII as it is, a
// character of two to four bytes as its CP437 byte. A character the set lacks, one whose
// CP437 byte is a control code (the door would read a typed arrow glyph as ESC, a note as
// Enter), and malformed input (a stray continuation byte, an over-long form, a cut character)
// are dropped. The state is one partial character, so any input keeps it bounded.
#include <cstdint>

class Utf8Decoder {
 public:
  // One byte from the line; true when it completes a character, which is then in out.
  bool Feed(uint8_t byte, uint8_t& out);
  // Forgets a partial character (the caller's input was purged).
  void Reset() { left_ = 0; }

 private:
  char32_t char_ = 0;
  char32_t least_ = 0;  // the smallest character of this length: below it is over-long
  int left_ = 0;        // continuation bytes still to come
};

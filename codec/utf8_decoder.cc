#include "codec/utf8_decoder.h"

#include "codec/cp437.h"

bool Utf8Decoder::Feed(uint8_t byte, uint8_t& out) {
  if (byte < 0x80) {
    left_ = 0;  // a cut character is dropped; the ASCII byte stands
    out = byte;
    return true;
  }
  if (byte < 0xC0) {
    if (left_ == 0) return false;  // a continuation byte without a start
    char_ = char_ << 6 | (byte & 0x3F);
    if (--left_ > 0) return false;
    if (char_ < least_ || char_ > 0x10FFFF || (char_ >= 0xD800 && char_ <= 0xDFFF)) return false;
    const int cp437 = platform::UnicodeToCp437(char_);
    if (cp437 < 0x20 || cp437 == 0x7F) return false;  // none, or a control code's glyph
    out = static_cast<uint8_t>(cp437);
    return true;
  }
  // A start byte; one that begins no valid character (C0h, C1h, F5h to FFh) starts nothing.
  if (byte < 0xE0) {
    left_ = 1;
    char_ = byte & 0x1F;
    least_ = 0x80;
  } else if (byte < 0xF0) {
    left_ = 2;
    char_ = byte & 0x0F;
    least_ = 0x800;
  } else if (byte < 0xF5) {
    left_ = 3;
    char_ = byte & 0x07;
    least_ = 0x10000;
  } else {
    left_ = 0;
  }
  return false;
}

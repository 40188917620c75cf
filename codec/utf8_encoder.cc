#include "codec/utf8_encoder.h"

#include <string>

#include "codec/cp437.h"

namespace {

constexpr uint8_t kEsc = 27;

// The controls the local screen acts on instead of showing their glyphs.
bool ActedOn(uint8_t byte) { return byte == 7 || byte == 8 || byte == 10 || byte == 13; }

}  // namespace

int Utf8Encoder::Glyph(uint8_t byte, char (&out)[kMaxBytes]) {
  if (byte >= 0x20 && byte < 0x7F) {
    out[0] = static_cast<char>(byte);
    return 1;
  }
  std::string utf8;
  platform::AppendUtf8(utf8, platform::Cp437ToUnicode(byte));
  for (size_t i = 0; i < utf8.size(); ++i) out[i] = utf8[i];
  return static_cast<int>(utf8.size());
}

int Utf8Encoder::Encode(uint8_t byte, char (&out)[kMaxBytes]) {
  if (byte == kEsc) {
    state_ = State::kEscape;  // also inside a sequence: it starts a new one
    out[0] = static_cast<char>(byte);
    return 1;
  }
  switch (state_) {
    case State::kText:
      break;
    case State::kEscape:
      // The door's sequences all go on with "[". Anything else ends the sequence; an ASCII
      // byte goes as it is, a byte of the upper half is text again.
      state_ = byte == '[' ? State::kCsi : State::kText;
      if (byte < 0x80) {
        out[0] = static_cast<char>(byte);
        return 1;
      }
      return Glyph(byte, out);
    case State::kCsi:
      if (byte >= 0x20 && byte <= 0x3F) {
        out[0] = static_cast<char>(byte);
        return 1;
      }
      state_ = State::kText;
      if (byte >= 0x40 && byte <= 0x7E) {
        out[0] = static_cast<char>(byte);
        return 1;
      }
      break;  // not part of the sequence, which the screens show as text: so is this byte
  }
  if (ActedOn(byte)) {
    out[0] = static_cast<char>(byte);
    return 1;
  }
  return Glyph(byte, out);
}

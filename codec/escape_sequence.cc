#include "codec/escape_sequence.h"

namespace {

// The byte ranges of ECMA-48: intermediates, parameters and finals.
bool Intermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool Parameter(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool Final(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

}  // namespace

EscapeSequence::Step EscapeSequence::Feed(uint8_t byte) {
  using enum Step;
  if (++length_ >= kMaxLength) {
    // Over-long: ends here, unless the byte could not have been part of it.
    return byte >= 0x20 && byte <= 0x7E ? kEnd : kNotPart;
  }
  switch (state_) {
    case State::kAfterEsc:
      if (byte == '[') {
        state_ = State::kCsiStart;
        return kMore;
      }
      if (byte == 'O') {
        state_ = State::kSs3;
        return kMore;
      }
      if (Intermediate(byte)) {
        state_ = State::kIntermediate;
        return kMore;
      }
      return Parameter(byte) || Final(byte) ? kEnd : kNotPart;
    case State::kCsiStart:
      if (byte == '[') {
        state_ = State::kLinuxFunction;
        return kMore;
      }
      state_ = State::kCsi;
      [[fallthrough]];
    case State::kCsi:
      if (Intermediate(byte) || Parameter(byte)) return kMore;
      return Final(byte) ? kEnd : kNotPart;
    case State::kSs3:
      // Some terminals put modifiers between the "O" and the final: ESC O 2 P.
      if (Parameter(byte)) return kMore;
      return Final(byte) ? kEnd : kNotPart;
    case State::kLinuxFunction:
      return Final(byte) ? kEnd : kNotPart;
    case State::kIntermediate:
      if (Intermediate(byte)) return kMore;
      return Parameter(byte) || Final(byte) ? kEnd : kNotPart;
  }
  return kNotPart;
}

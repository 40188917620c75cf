#include "nodeplay/key_filter.h"

namespace nodeplay {
namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kCr = 13;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kDelete = 127;

bool FinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void KeyFilter::Feed(std::string_view bytes, std::string& out) {
  for (const char c : bytes) {
    const uint8_t byte = static_cast<uint8_t>(c);
    switch (state_) {
      case State::kGround:
        if (byte == 0) {
          state_ = State::kNul;
        } else if (byte == kEsc) {
          state_ = State::kEscape;
        } else if (byte == kCr || byte == kBackspace ||
                   (byte >= 32 && byte != kDelete && byte != 0xFF)) {
          out.push_back(c);
        }
        break;
      case State::kNul:  // the scan code of a PC extended key goes with its 0
        state_ = State::kGround;
        break;
      case State::kEscape:
        if (byte == '[') {
          state_ = State::kCsi;
          length_ = 2;
          plain_ = true;
        } else if (byte == 'O') {
          state_ = State::kSs3;
        } else {
          state_ = byte == kEsc ? State::kEscape : State::kGround;  // an Alt key, or ESC ESC
        }
        break;
      case State::kSs3:  // ESC O and one more: F1-F4 and the keypad of VT terminals
        state_ = State::kGround;
        break;
      case State::kCsi:
        ++length_;
        if (byte == '[' && length_ == 3) {
          state_ = State::kSs3;  // ESC [ [ and a letter: F1-F5 of the Linux console
        } else if (FinalByte(byte)) {
          if (plain_ && byte >= 'A' && byte <= 'D') {
            out.push_back(static_cast<char>(kEsc));
            out.push_back('[');
            out.push_back(c);
          }
          state_ = State::kGround;
        } else if (byte < 0x20 || byte > 0x3F) {
          // not a key a terminal sends: the sequence ends here, unpassed
          state_ = byte == kEsc ? State::kEscape : State::kGround;
        } else {
          // parameters: no arrow any more; one longer than any key is swallowed to its end
          plain_ = false;
        }
        break;
    }
  }
}

}  // namespace nodeplay

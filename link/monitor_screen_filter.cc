#include "link/monitor_screen_filter.h"

namespace platform {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBel = 0x07;

bool AllowedFinal(uint8_t byte) { return byte == 'H' || byte == 'C' || byte == 'J' || byte == 'm'; }

// The smallest character each length may encode; anything below is an overlong form.
constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

void MonitorScreenFilter::Ground(uint8_t byte, std::string& out) {
  held_.clear();
  if (byte == kEsc) {
    state_ = State::kEscape;
    held_.push_back(static_cast<char>(byte));
  } else if (byte == kBel || (byte >= 0x20 && byte < 0x7F)) {
    out.push_back(static_cast<char>(byte));
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    state_ = State::kUtf8;
    utf8Left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    utf8Char_ = byte & (byte >= 0xF0 ? 0x07 : byte >= 0xE0 ? 0x0F : 0x1F);
    held_.push_back(static_cast<char>(byte));
  }
  // Other control characters, DEL and stray bytes of 80h and above: dropped.
}

void MonitorScreenFilter::Feed(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    const uint8_t byte = static_cast<uint8_t>(c);
    switch (state_) {
      case State::kGround:
        Ground(byte, out);
        break;
      case State::kEscape:
        if (byte == '[') {
          state_ = State::kCsi;
          plain_ = true;
          held_.push_back(c);
        } else {
          state_ = State::kGround;
          Ground(byte, out);
        }
        break;
      case State::kCsi:
        if (byte >= 0x20 && byte <= 0x3F) {
          // Parameters and intermediates: only digits and ";" make a sequence that may pass.
          plain_ = plain_ && ((byte >= '0' && byte <= '9') || byte == ';') &&
                   held_.size() < kMaxSequence;
          if (plain_) held_.push_back(c);
        } else if (byte >= 0x40 && byte <= 0x7E) {
          state_ = State::kGround;
          if (plain_ && AllowedFinal(byte)) {
            out += held_;
            out.push_back(c);
          }
        } else {
          state_ = State::kGround;  // a control byte cuts the sequence short
          Ground(byte, out);
        }
        break;
      case State::kUtf8:
        if ((byte & 0xC0) != 0x80) {
          state_ = State::kGround;
          Ground(byte, out);
          break;
        }
        held_.push_back(c);
        utf8Char_ = utf8Char_ << 6 | (byte & 0x3F);
        if (--utf8Left_ > 0) break;
        state_ = State::kGround;
        // C1 controls, overlong forms, surrogates and characters beyond Unicode are dropped.
        if (utf8Char_ >= 0xA0 && utf8Char_ >= kSmallest[held_.size()] &&
            !(utf8Char_ >= 0xD800 && utf8Char_ <= 0xDFFF) && utf8Char_ <= 0x10FFFF) {
          out += held_;
        }
        break;
    }
  }
}

}  // namespace platform

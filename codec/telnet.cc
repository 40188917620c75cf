/*
 * A state machine over single bytes: Feed appends keys to the caller's string and passes commands
 * to the negotiation, if there is one. Progress is kept in members, so a command may be split
 * between Feed calls. Subnegotiation data gathers through SubByte until IAC SE.
 */
#include "codec/telnet.h"

namespace platform {
namespace {

constexpr uint8_t kIac = 255;
constexpr uint8_t kDont = 254;
constexpr uint8_t kWill = 251;
constexpr uint8_t kSb = 250;
constexpr uint8_t kSe = 240;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kNul = 0;

}  // namespace

void TelnetReceiver::SubByte(char c) {
  // Counts dropped bytes too: sub_ stops at 64, yet the 1025th byte still ends the subnegotiation.
  if (++subLength_ > kSubLimit) {
    state_ = State::kData;  // never ended: given up, and nothing of it is used
    return;
  }
  if (sub_.size() < kSubKept) sub_.push_back(c);
}

void TelnetReceiver::Feed(std::string_view bytes, std::string& keys) {
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    switch (state_) {
      case State::kAfterCr:
        // Reset first, so a byte other than LF or NUL is handled as plain data: CR CR gives two
        // CRs.
        state_ = State::kData;
        if (b == kLf || b == kNul) break;
        [[fallthrough]];
      case State::kData:
        if (b == kIac) {
          state_ = State::kCommand;
        } else {
          keys.push_back(c);
          if (b == kCr) state_ = State::kAfterCr;
        }
        break;
      case State::kCommand:
        if (b == kIac) {
          keys.push_back(c);
          state_ = State::kData;
        } else if (b >= kWill && b <= kDont) {
          verb_ = b;
          state_ = State::kOption;
        } else if (b == kSb) {
          state_ = State::kSub;
          subLength_ = 0;
          sub_.clear();
        } else {
          state_ = State::kData;  // NOP, GA, AYT and the other one-byte commands
        }
        break;
      case State::kOption:
        state_ = State::kData;
        if (negotiation_ != nullptr) negotiation_->Receive(verb_, b);
        break;
      case State::kSub:
        if (b == kIac) {
          state_ = State::kSubCommand;
        } else {
          SubByte(c);
        }
        break;
      case State::kSubCommand:
        if (b == kSe) {
          state_ = State::kData;
          // IAC SB IAC SE leaves sub_ empty, with no option byte to read.
          if (negotiation_ != nullptr && !sub_.empty()) {
            negotiation_->Subnegotiation(static_cast<uint8_t>(sub_[0]),
                                         std::string_view(sub_).substr(1));
          }
        } else {
          // Must precede SubByte, which may set kData at the limit. A byte other than SE or IAC is
          // dropped.
          state_ = State::kSub;
          if (b == kIac) SubByte(c);  // a doubled IAC is one FFh of the data
        }
        break;
    }
  }
}

}  // namespace platform

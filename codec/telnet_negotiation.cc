#include "codec/telnet_negotiation.h"

namespace platform {
namespace {

using namespace telnet;

// What the door takes part in, side by side: "us" is the door's side (it sends WILL), "him"
// the client's (the door sends DO). Offered at the start in this order.
struct Supported {
  uint8_t option;
  bool us;
  bool him;
};
constexpr Supported kSupported[] = {
    {kEcho, true, false},            // the server echoes: the client shows no key by itself
    {kSuppressGoAhead, true, true},  // with the echo, character at a time
    {kBinary, true, true},           // code page 437 passes as 8-bit bytes
    {kTerminalType, false, true},   {kWindowSize, false, true},
};

const Supported* Find(uint8_t option) {
  for (const Supported& s : kSupported) {
    if (s.option == option) return &s;
  }
  return nullptr;
}

bool WeDo(uint8_t option) {
  const Supported* s = Find(option);
  return s != nullptr && s->us;
}

bool HeMay(uint8_t option) {
  const Supported* s = Find(option);
  return s != nullptr && s->him;
}

bool Printable(char c) { return c > ' ' && c < 0x7F; }

}  // namespace

void TelnetNegotiation::Offer() {
  if (offered_) return;
  offered_ = true;
  for (const Supported& s : kSupported) {
    if (s.us && states_[s.option].us == State::kNo) {
      states_[s.option].us = State::kWantYes;
      Send(kWill, s.option);
    }
    if (s.him && states_[s.option].him == State::kNo) {
      states_[s.option].him = State::kWantYes;
      Send(kDo, s.option);
    }
  }
}

void TelnetNegotiation::Receive(uint8_t verb, uint8_t option) {
  if (verb < kWill || verb > kDont) return;
  Sides& sides = states_[option];
  const bool his = verb == kWill || verb == kWont;
  const State state = his ? sides.him : sides.us;
  // An answer to the door's own request: taken, never answered.
  if (state == State::kWantYes) {
    const bool agreed = verb == kWill || verb == kDo;
    if (his) {
      sides.him = agreed ? State::kYes : State::kNo;
      if (agreed) {
        HisTurnedOn(option);
      } else {
        HisTurnedOff(option);
      }
    } else {
      sides.us = agreed ? State::kYes : State::kNo;
    }
    return;
  }
  // A request (to turn on what is off, or off what is on); anything else changes nothing.
  const bool request = verb == kWill || verb == kDo ? state == State::kNo : state == State::kYes;
  if (!request) return;
  uint8_t& answers = his ? sides.himAnswers : sides.usAnswers;
  if (answers >= kMostAnswers) {
    // Asked too often: no more answers. What the client turns off is off all the same, as
    // it has said; what it asks to turn on stays off.
    if (verb == kWont) {
      sides.him = State::kNo;
      HisTurnedOff(option);
    } else if (verb == kDont) {
      sides.us = State::kNo;
    }
    return;
  }
  ++answers;
  switch (verb) {
    case kWill:
      if (HeMay(option)) {
        sides.him = State::kYes;
        Send(kDo, option);
        HisTurnedOn(option);
      } else {
        Send(kDont, option);
      }
      break;
    case kWont:
      sides.him = State::kNo;
      Send(kDont, option);  // a demand to turn off is acknowledged
      HisTurnedOff(option);
      break;
    case kDo:
      if (WeDo(option)) {
        sides.us = State::kYes;
        Send(kWill, option);
      } else {
        Send(kWont, option);
      }
      break;
    case kDont:
      sides.us = State::kNo;
      Send(kWont, option);
      break;
  }
}

void TelnetNegotiation::HisTurnedOn(uint8_t option) {
  if (option == kTerminalType && !typeAsked_) {
    // One round: the client's first name for its terminal is the one the door goes by.
    typeAsked_ = true;
    typeAwaited_ = true;
    output_ += {static_cast<char>(kIac),  static_cast<char>(kSb),  static_cast<char>(kTerminalType),
                static_cast<char>(kSend), static_cast<char>(kIac), static_cast<char>(kSe)};
  } else if (option == kWindowSize && terminal_.columns == 0 && terminal_.rows == 0) {
    sizeAwaited_ = true;  // the client sends its size of its own accord
  }
}

void TelnetNegotiation::HisTurnedOff(uint8_t option) {
  if (option == kTerminalType) typeAwaited_ = false;
  if (option == kWindowSize) sizeAwaited_ = false;
}

void TelnetNegotiation::Subnegotiation(uint8_t option, std::string_view data) {
  if (option == kTerminalType && typeAwaited_ && !data.empty() &&
      static_cast<uint8_t>(data[0]) == kIs) {
    typeAwaited_ = false;
    terminal_.type.clear();
    for (char c : data.substr(1)) {
      if (terminal_.type.size() == CallerTerminal::kTypeLength) break;
      if (Printable(c)) terminal_.type.push_back(c);
    }
  } else if (option == kWindowSize && HisOn(kWindowSize) && data.size() == 4) {
    // Sent again whenever the window changes: the latest size holds.
    auto word = [&](size_t i) {
      return static_cast<uint8_t>(data[i]) * 256 + static_cast<uint8_t>(data[i + 1]);
    };
    terminal_.columns = word(0);
    terminal_.rows = word(2);
    sizeAwaited_ = false;
  }
}

std::string TelnetNegotiation::TakeOutput() {
  std::string out;
  out.swap(output_);
  return out;
}

CallerTerminal TelnetNegotiation::Terminal() const {
  CallerTerminal terminal = terminal_;
  bool pending = typeAwaited_ || sizeAwaited_;
  for (const Sides& sides : states_) {
    pending = pending || sides.us == State::kWantYes || sides.him == State::kWantYes;
  }
  terminal.settled = !pending;
  return terminal;
}

void TelnetNegotiation::Send(uint8_t verb, uint8_t option) {
  output_ += {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

}  // namespace platform

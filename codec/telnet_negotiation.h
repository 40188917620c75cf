#pragma once
// The door's side of telnet option negotiation when it is the telnet server of the call: at
// the start it offers what a BBS's telnet server offers (the server echoes, no go-aheads
// either way, 8-bit binary both ways, the client's terminal type and window size), and it
// answers the client by RFC 1143's Q method, so that it never answers an answer and no
// negotiation loops. The door never changes its mind during a call, so it asks for each
// option at most once and never asks to turn one off; what it does not support is refused.
// A client that keeps asking about one option (or sends back whatever it is sent, with
// requests of its own mixed in) is answered kMostAnswers times for each side of that option,
// and then no more: nothing the client sends keeps the door talking without end.
// Pure: commands in, bytes for the wire out.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codec/caller_terminal.h"

namespace platform {

namespace telnet {
inline constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                         kSe = 240;
inline constexpr uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3, kTerminalType = 24,
                         kWindowSize = 31;
// Terminal type subnegotiation (RFC 1091).
inline constexpr uint8_t kIs = 0, kSend = 1;
}  // namespace telnet

class TelnetNegotiation {
 public:
  static constexpr int kMostAnswers = 3;

  // The door's offers; sent once, at the start of the call. Options the client has already
  // settled (it offered first) are not asked again.
  void Offer();
  // WILL, WONT, DO or DONT from the client, with its option.
  void Receive(uint8_t verb, uint8_t option);
  // A subnegotiation from the client (IAC SB option data IAC SE), its doubled IACs undone.
  void Subnegotiation(uint8_t option, std::string_view data);

  // What is to go out to the client (answers, offers, requests), taken once.
  std::string TakeOutput();

  CallerTerminal Terminal() const;
  // The door's side of an option is on (WILL agreed), and the client's (DO agreed).
  bool OursOn(uint8_t option) const { return states_[option].us == State::kYes; }
  bool HisOn(uint8_t option) const { return states_[option].him == State::kYes; }

 private:
  // RFC 1143's states without WANTNO and the queue: the door never asks to turn an option
  // off, nor asks twice.
  enum class State : uint8_t { kNo, kYes, kWantYes };
  struct Sides {
    State us = State::kNo;
    State him = State::kNo;
    uint8_t usAnswers = 0;  // requests answered, for each side
    uint8_t himAnswers = 0;
  };

  void Send(uint8_t verb, uint8_t option);
  // The client's side of an option has just come on.
  void HisTurnedOn(uint8_t option);
  // The client's side has gone off: nothing more is awaited from it.
  void HisTurnedOff(uint8_t option);

  std::array<Sides, 256> states_{};
  std::string output_;
  CallerTerminal terminal_;
  bool offered_ = false;
  bool typeAsked_ = false;
  bool typeAwaited_ = false;  // SEND asked, IS not yet come
  bool sizeAwaited_ = false;  // NAWS agreed, no size yet
};

}  // namespace platform

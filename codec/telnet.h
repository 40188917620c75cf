#pragma once
// The door's end of a telnet connection (a BBS that hands over a TCP socket has done the
// negotiation): commands and option negotiation from the caller are consumed and never reach
// the door as keys, IAC IAC is a literal FFh, CR LF and CR NUL arrive as one CR; on the way
// out each FFh is doubled. Where the door is the telnet server of the call, the option
// commands and subnegotiations go on to its negotiation (telnet_negotiation.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "codec/telnet_negotiation.h"

namespace platform {

class TelnetReceiver {
 public:
  // Without a negotiation, commands are only consumed.
  explicit TelnetReceiver(TelnetNegotiation* negotiation = nullptr) : negotiation_(negotiation) {}
  // Appends to keys what the bytes carry for the door.
  void Feed(std::string_view bytes, std::string& keys);

 private:
  enum class State { kData, kAfterCr, kCommand, kOption, kSub, kSubCommand };
  // A subnegotiation that never ends would swallow every key; past this length it counts as
  // ended.
  static constexpr int kSubLimit = 1024;
  // What of a subnegotiation's data is kept for the negotiation: a terminal type's 40
  // characters and more; the rest is dropped.
  static constexpr size_t kSubKept = 64;

  void SubByte(char c);

  TelnetNegotiation* negotiation_;
  State state_ = State::kData;
  uint8_t verb_ = 0;
  int subLength_ = 0;
  std::string sub_;  // the option, then the data
};

// Appends a byte for the wire: FFh doubled.
inline void TelnetEscape(uint8_t byte, std::string& wire) {
  wire.push_back(static_cast<char>(byte));
  if (byte == 0xFF) wire.push_back(static_cast<char>(byte));
}

}  // namespace platform

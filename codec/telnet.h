#pragma once
// The door's end of a telnet connection (a BBS that hands over a TCP socket has done the
// negotiation): commands and option negotiation from the caller are consumed and never reach
// the door as keys, IAC IAC is a literal FFh, CR LF and CR NUL arrive as one CR; on the way
// out each FFh is doubled. The door starts no negotiation of its own.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TelnetReceiver {
 public:
  // Appends to keys what the bytes carry for the door.
  void Feed(std::string_view bytes, std::string& keys);

 private:
  enum class State { kData, kAfterCr, kCommand, kOption, kSub, kSubCommand };
  // A subnegotiation that never ends would swallow every key; past this length it counts as
  // ended.
  static constexpr int kSubLimit = 1024;

  State state_ = State::kData;
  int subLength_ = 0;
};

// Appends a byte for the wire: FFh doubled.
inline void TelnetEscape(uint8_t byte, std::string& wire) {
  wire.push_back(static_cast<char>(byte));
  if (byte == 0xFF) wire.push_back(static_cast<char>(byte));
}

}  // namespace platform

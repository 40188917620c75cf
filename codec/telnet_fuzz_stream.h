#pragma once
// For the fuzz targets of the caller's line: a telnet stream built from the fuzzer's bytes, of
// keys and of the commands a telnet client may send between them, with the keys it stands for.
#include <cstdint>
#include <string>

#include "platform/fuzz_input.h"

namespace platform {

// Keys and commands from the input, as the wire carries them, and the keys they stand for:
// commands, option negotiation and subnegotiations stand for none, IAC IAC for FFh, CR LF and
// CR NUL for CR.
inline void BuildTelnetStream(FuzzInput& in, std::string& wire, std::string& keys) {
  constexpr uint8_t kIac = 255, kSb = 250, kSe = 240, kWill = 251, kCr = 13, kLf = 10;
  bool bareCr = false;  // the last thing sent was a CR with nothing after it
  auto put = [&](uint8_t byte) {
    wire.push_back(static_cast<char>(byte));
    bareCr = false;
  };
  while (!in.Empty()) {
    const uint8_t kind = in.Byte();
    const uint8_t b = in.Byte();
    switch (kind % 6) {
      case 0:
      case 1:  // a key: FFh doubled, CR followed by LF, NUL or (sometimes) nothing
        if (b == kIac) {
          put(kIac);
          put(kIac);
        } else if (b == kCr) {
          put(kCr);
          if (kind & 0x40) {
            put(kind & 0x80 ? kLf : 0);
          } else {
            bareCr = true;
          }
        } else {
          // A bare CR followed by LF or NUL would be one CR: it gets its own LF first.
          if (bareCr && (b == kLf || b == 0)) put(kLf);
          put(b);
        }
        keys.push_back(static_cast<char>(b));
        break;
      case 2:  // a one-byte command: NOP, GA, AYT, or any byte that is no other command
        if (b == kIac || b >= kSb) break;
        put(kIac);
        put(b);
        break;
      case 3:  // WILL, WONT, DO or DONT with any option byte
        put(kIac);
        put(static_cast<uint8_t>(kWill + kind / 6 % 4));
        put(b);
        break;
      case 4:  // a subnegotiation with its IACs doubled
      case 5:
        put(kIac);
        put(kSb);
        for (char c : in.Take(b)) {
          put(static_cast<uint8_t>(c));
          if (static_cast<uint8_t>(c) == kIac) put(kIac);
        }
        put(kIac);
        put(kSe);
        break;
    }
  }
}

}  // namespace platform

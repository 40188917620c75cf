// The telnet receiver on the caller's bytes, cut into pieces of every size as reads deliver
// them. A stream built from keys and telnet commands gives exactly its keys: commands, option
// negotiation and subnegotiations never come through as keys, IAC IAC is one FFh, CR LF and
// CR NUL one CR. Any bytes at all give the same keys however they are cut, never more keys
// than bytes, and what the door escapes for the wire comes back as it was sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fuzz_input.h"
#include "codec/telnet.h"
#include "codec/telnet_fuzz_stream.h"

namespace {

using platform::FuzzCheck;

constexpr uint8_t kCr = 13, kLf = 10;

// What the receiver gives for the bytes, fed in pieces whose sizes the cut byte chooses (0:
// the whole at once).
std::string Receive(const std::string& wire, uint8_t cut) {
  platform::TelnetReceiver receiver;
  std::string keys;
  const size_t most = cut == 0 ? wire.size() : 1 + cut % 17;
  uint32_t mix = cut;
  for (size_t i = 0; i < wire.size();) {
    mix = mix * 1103515245u + 12345u;
    const size_t n = std::min(wire.size() - i, 1 + (mix >> 16) % std::max<size_t>(most, 1));
    receiver.Feed(std::string_view(wire).substr(i, n), keys);
    i += n;
  }
  return keys;
}

// Keys as the receiver gives them for the door's own escaped output: CR LF and CR NUL are one
// CR, everything else as it was.
std::string WithoutCrPairs(const std::string& bytes) {
  std::string keys;
  for (size_t i = 0; i < bytes.size(); ++i) {
    keys.push_back(bytes[i]);
    if (bytes[i] == static_cast<char>(kCr) && i + 1 < bytes.size() &&
        (bytes[i + 1] == static_cast<char>(kLf) || bytes[i + 1] == '\0')) {
      ++i;
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  const uint8_t cut = in.Byte();
  if (mode % 3 == 0) {
    std::string wire, keys;
    platform::BuildTelnetStream(in, wire, keys);
    FuzzCheck(Receive(wire, cut) == keys);
    FuzzCheck(Receive(wire, 0) == keys);
  } else if (mode % 3 == 1) {
    const std::string bytes = in.Rest();
    const std::string whole = Receive(bytes, 0);
    FuzzCheck(whole.size() <= bytes.size());
    FuzzCheck(Receive(bytes, cut) == whole);
    FuzzCheck(Receive(bytes, 1) == whole);
  } else {
    const std::string bytes = in.Rest();
    std::string wire;
    for (char c : bytes) platform::TelnetEscape(static_cast<uint8_t>(c), wire);
    FuzzCheck(Receive(wire, cut) == WithoutCrPairs(bytes));
  }
  return 0;
}

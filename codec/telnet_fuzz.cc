// The telnet receiver on the caller's bytes, cut into pieces of every size as reads deliver
// them. A stream built from keys and telnet commands gives exactly its keys: commands, option
// negotiation and subnegotiations never come through as keys, IAC IAC is one FFh, CR LF and
// CR NUL one CR. Any bytes at all give the same keys however they are cut, never more keys
// than bytes, and what the door escapes for the wire comes back as it was sent. With the door's
// negotiation behind the receiver the keys are the same; its answers are the same however the
// bytes are cut, never more than three bytes for each byte received (besides the offer and the
// one request for the terminal type), and never a loop: a client that sends back whatever it
// is sent falls silent within a few rounds. What the client tells stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fuzz_input.h"
#include "codec/telnet.h"
#include "codec/telnet_fuzz_stream.h"
#include "codec/telnet_negotiation.h"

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

// The receiver with the door's negotiation behind it, on the bytes cut as Receive cuts them:
// the keys, and everything the negotiation sent.
struct Negotiated {
  std::string keys;
  std::string sent;
  platform::CallerTerminal told;
};
Negotiated ReceiveNegotiating(const std::string& wire, uint8_t cut) {
  platform::TelnetNegotiation negotiation;
  platform::TelnetReceiver receiver(&negotiation);
  Negotiated out;
  negotiation.Offer();
  out.sent = negotiation.TakeOutput();
  const size_t most = cut == 0 ? wire.size() : 1 + cut % 17;
  uint32_t mix = cut;
  for (size_t i = 0; i < wire.size();) {
    mix = mix * 1103515245u + 12345u;
    const size_t n = std::min(wire.size() - i, 1 + (mix >> 16) % std::max<size_t>(most, 1));
    receiver.Feed(std::string_view(wire).substr(i, n), out.keys);
    out.sent += negotiation.TakeOutput();
    i += n;
  }
  out.told = negotiation.Terminal();
  return out;
}

void CheckNegotiation(const std::string& bytes, uint8_t cut) {
  const Negotiated whole = ReceiveNegotiating(bytes, 0);
  const Negotiated pieces = ReceiveNegotiating(bytes, cut);
  FuzzCheck(whole.keys == Receive(bytes, 0));
  FuzzCheck(pieces.keys == whole.keys && pieces.sent == whole.sent && pieces.told == whole.told);
  constexpr size_t kOfferAndTypeRequest = 7 * 3 + 6;
  FuzzCheck(whole.sent.size() <= kOfferAndTypeRequest + 3 * bytes.size());
  FuzzCheck(whole.told.type.size() <= platform::CallerTerminal::kTypeLength);
  for (char c : whole.told.type) FuzzCheck(c > ' ' && c < 0x7F);
  FuzzCheck(whole.told.columns >= 0 && whole.told.columns <= 65535);
  FuzzCheck(whole.told.rows >= 0 && whole.told.rows <= 65535);
}

// The client's bytes first, then whatever the door sends goes straight back to it.
void CheckNoLoop(const std::string& first) {
  platform::TelnetNegotiation negotiation;
  platform::TelnetReceiver receiver(&negotiation);
  std::string keys;
  receiver.Feed(first, keys);
  negotiation.Offer();
  std::string echo = negotiation.TakeOutput();
  for (int round = 0; round < 8 && !echo.empty(); ++round) {
    receiver.Feed(echo, keys);
    echo = negotiation.TakeOutput();
  }
  FuzzCheck(echo.empty());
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
  // The first three kinds as the seeds have always chosen them; the negotiation's above.
  switch (mode < 192 ? mode % 3 : 3 + mode % 2) {
    case 0: {
      std::string wire, keys;
      platform::BuildTelnetStream(in, wire, keys);
      FuzzCheck(Receive(wire, cut) == keys);
      FuzzCheck(Receive(wire, 0) == keys);
      FuzzCheck(ReceiveNegotiating(wire, cut).keys == keys);
      break;
    }
    case 1: {
      const std::string bytes = in.Rest();
      const std::string whole = Receive(bytes, 0);
      FuzzCheck(whole.size() <= bytes.size());
      FuzzCheck(Receive(bytes, cut) == whole);
      FuzzCheck(Receive(bytes, 1) == whole);
      break;
    }
    case 2: {
      const std::string bytes = in.Rest();
      std::string wire;
      for (char c : bytes) platform::TelnetEscape(static_cast<uint8_t>(c), wire);
      FuzzCheck(Receive(wire, cut) == WithoutCrPairs(bytes));
      break;
    }
    case 3:
      CheckNegotiation(in.Rest(), cut);
      break;
    default:
      CheckNoLoop(in.Rest());
      break;
  }
  return 0;
}

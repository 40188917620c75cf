// What a UTF-8 caller types, on its way into the door: through the line, the simulated UART and
// the driver's ring into the door's key reads, which decode it to code page 437.
//
// Built from characters: the keys read are exactly the characters' code page 437 bytes, in
// order; broken UTF-8 between them (stray continuation bytes, cut characters, over-long forms,
// surrogates, bytes that start nothing) gives no key and never swallows the next character.
// Any bytes: never more keys than bytes, every ASCII byte comes out as itself, and a key made of
// a longer character is never a control code.
#include <cstdint>
#include <string>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/door.h"
#include "codec/utf8_decoder.h"
#include "codec/cp437.h"
#include "platform/fake_line.h"
#include "platform/fake_platform.h"
#include "platform/fuzz_input.h"

namespace {

using platform::FuzzCheck;

// A piece of broken UTF-8 that ends before the next character begins.
std::string Broken(platform::FuzzInput& in) {
  switch (in.Below(6)) {
    case 0:
      return std::string(1 + in.Below(3), static_cast<char>(0x80 + in.Below(64)));
    case 1:  // a character cut short
      return in.Below(2) ? "\xE2\x94" : "\xF0\x9F\x98";
    case 2:  // an over-long "A"
      return in.Below(2) ? "\xC1\x81" : "\xE0\x81\x81";
    case 3:  // a surrogate
      return "\xED\xA0\x80";
    case 4:  // beyond U+10FFFF
      return "\xF4\x90\x80\x80";
    default:
      return std::string(1, static_cast<char>(0xF5 + in.Below(11)));
  }
}

// The keys the door reads from the caller's bytes, given to the line in pieces as it asks.
std::string ThroughTheDoor(const std::string& bytes, platform::FuzzInput& in) {
  platform::FakePlatform fake;
  platform::FakeSerial serial;
  SerialPort port(serial.hardware, fake.exitChain);
  AnsiScreen screen(fake.console, fake.speaker, fake.clock);
  screen.Reset();
  Door door(fake.platform, screen, port);
  door.BeginCall();
  door.TimeLimit = 60;
  fake.console.Window(1, 1, 80, 24);
  door.OpenPort(1);
  door.SetUtf8Caller(true);
  const size_t piece = 1 + in.Below(40);
  size_t given = 0;
  platform::FakeLine& line = serial.Line(1);
  line.onPoll = [&] {
    if (given >= bytes.size()) return;
    const size_t n = std::min(piece, bytes.size() - given);
    line.Type(std::string_view(bytes).substr(given, n));
    given += n;
  };
  std::string keys;
  for (long steps = 0; steps < 1'000'000; ++steps) {
    if (given >= bytes.size() && line.incoming.empty() && !door.KeyWaiting()) break;
    FuzzCheck(door.Online());  // looks at the carrier, and so takes the line in
    while (door.KeyWaiting()) keys.push_back(static_cast<char>(door.ReadAnyKey()));
  }
  FuzzCheck(given >= bytes.size() && line.incoming.empty() && !door.KeyWaiting());
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  if (in.Byte() % 2 == 0) {
    std::string bytes, expected;
    while (!in.Empty() && bytes.size() < 4096) {
      const uint8_t c = in.Byte();
      if (in.Below(4) == 0) bytes += Broken(in);
      if (c < 0x80) {
        bytes.push_back(static_cast<char>(c));
        expected.push_back(static_cast<char>(c));
      } else if (c != 0x7F) {
        platform::AppendUtf8(bytes, platform::Cp437ToUnicode(c));
        expected.push_back(static_cast<char>(c));
      }
    }
    FuzzCheck(ThroughTheDoor(bytes, in) == expected);
  } else {
    const std::string bytes = in.Rest();
    std::string keys;
    Utf8Decoder decoder;
    for (char c : bytes) {
      uint8_t out = 0;
      const bool ascii = static_cast<uint8_t>(c) < 0x80;
      if (decoder.Feed(static_cast<uint8_t>(c), out)) {
        FuzzCheck(ascii ? out == static_cast<uint8_t>(c) : out >= 0x20 && out != 0x7F);
        keys.push_back(static_cast<char>(out));
      } else {
        FuzzCheck(!ascii);
      }
    }
    FuzzCheck(keys.size() <= bytes.size());
    platform::FuzzInput rest(reinterpret_cast<const uint8_t*>(bytes.data()), 0);
    FuzzCheck(ThroughTheDoor(bytes, rest) == keys);
  }
  return 0;
}

/*
 * Feeds byte strings to TelnetReceiver and compares the keys it appends with the expected ones,
 * first from a table of cases, then from random input. The split of the input must not matter: one
 * receiver gets the wire whole, another gets it in pieces, and both must yield the same keys.
 * TelnetEscape, for the other direction, is checked on its own at the end.
 */
#include "codec/telnet.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace platform {
namespace {

// name becomes the test's suffix through the lambda below, so it must be unique and hold just
// letters, digits and underscores.
struct Case {
  const char* name;
  std::string wire;
  std::string keys;
};
// googletest finds this by argument-dependent lookup, so it has to stay in Case's namespace; a
// failure then prints the name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TelnetReceiverTest : public ::testing::TestWithParam<Case> {};

TEST_P(TelnetReceiverTest, DeliversOnlyTheCallersKeys) {
  const Case& c = GetParam();
  TelnetReceiver whole;
  std::string keys;
  whole.Feed(c.wire, keys);
  EXPECT_EQ(keys, c.keys);
  // The same bytes one at a time, as they may arrive split over reads.
  TelnetReceiver split;
  std::string byByte;
  for (char ch : c.wire) split.Feed(std::string_view(&ch, 1), byByte);
  EXPECT_EQ(byByte, c.keys);
}

using namespace std::string_literals;
// The s suffix keeps NULs inside a literal: without it "\r\0N" would end after the CR. In
// cr_then_command the LF survives because a command stands between it and the CR, while cr_lf
// loses it.
INSTANTIATE_TEST_SUITE_P(
    Wire, TelnetReceiverTest,
    ::testing::Values(Case{"plain", "B\x1b[C", "B\x1b[C"},
                      Case{"literal_ff",
                           "a\xff\xff"
                           "b",
                           "a\xff"
                           "b"},
                      Case{"negotiation", "\xff\xfb\x01\xff\xfd\x03x\xff\xfc\x22\xff\xfe\x18y",
                           "xy"},
                      Case{"subnegotiation", "\xff\xfa\x18\x00VT100\xff\xf0q"s, "q"},
                      Case{"ff_inside_sub", "\xff\xfa\x1f\xff\xff\x00\xff\xf0z"s, "z"},
                      Case{"one_byte_commands", "\xff\xf1\xff\xf9\xff\xf6k", "k"},
                      Case{"cr_lf", "\r\nY", "\rY"}, Case{"cr_nul", "\r\0N"s, "\rN"},
                      Case{"cr_cr_lf", "\r\r\n", "\r\r"}, Case{"lf_alone", "\n", "\n"},
                      Case{"cr_then_command", "\r\xff\xfb\x01\n", "\r\n"},
                      Case{"nul_alone", "\0"s, "\0"s}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(TelnetReceiver, AnEndlessSubnegotiationGivesTheKeysBack) {
  TelnetReceiver receiver;
  std::string keys;
  receiver.Feed("\xff\xfa\x18", keys);
  receiver.Feed(std::string(5000, 'x'), keys);
  // Of the 5000 bytes 1024 are swallowed as subnegotiation; the other 3976 arrive as keys although
  // no FFh F0h ever came.
  EXPECT_EQ(keys.size(), 5000u - 1024u);
  EXPECT_TRUE(keys.find_first_not_of('x') == std::string::npos);
}

// Whatever a caller sends and however it is split over reads, the keys come out the same,
// never more bytes than went in, and bytes without IAC or CR pass untouched.
TEST(TelnetReceiver, RandomBytesInRandomPiecesGiveTheSameKeys) {
  std::mt19937 random(2024);
  for (int round = 0; round < 200; ++round) {
    std::string wire;
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) {
      // Mostly the bytes that steer the receiver, so that every state is reached.
      static constexpr uint8_t kSteering[] = {0xFF, 0xFA, 0xF0, 0xFB, 0xFE, 0x0D, 0x0A, 0x00};
      wire.push_back(static_cast<char>(random() % 2 ? kSteering[random() % 8] : random() % 256));
    }
    TelnetReceiver whole;
    std::string keys;
    whole.Feed(wire, keys);
    TelnetReceiver pieces;
    std::string pieced;
    for (size_t at = 0; at < wire.size();) {
      const size_t n = std::min(wire.size() - at, static_cast<size_t>(random() % 7 + 1));
      pieces.Feed(std::string_view(wire).substr(at, n), pieced);
      at += n;
    }
    EXPECT_EQ(pieced, keys);
    EXPECT_LE(keys.size(), wire.size());
  }
  std::string plain;
  for (int c = 0; c < 255; ++c) {
    // CR is left out here and FFh by the loop's bound; LF and NUL stay, since with no CR before
    // them they are plain keys.
    if (c != 0x0D) plain.push_back(static_cast<char>(c));
  }
  TelnetReceiver receiver;
  std::string keys;
  receiver.Feed(plain, keys);
  EXPECT_EQ(keys, plain);
}

TEST(TelnetEscape, DoublesOnlyFf) {
  std::string wire;
  for (uint8_t b : {0x41, 0xFF, 0x0D, 0xFE}) TelnetEscape(b, wire);
  EXPECT_EQ(wire, "A\xff\xff\r\xfe");
}

}  // namespace
}  // namespace platform

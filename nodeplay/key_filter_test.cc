// The joining caller's keys on the hosting node: player 2's keys pass, no sysop key does.
#include "nodeplay/key_filter.h"

#include <gtest/gtest.h>

namespace nodeplay {
namespace {

std::string Filtered(const std::string& bytes) {
  KeyFilter filter;
  std::string out;
  filter.Feed(bytes, out);
  return out;
}

TEST(KeyFilterTest, PlayersKeysPass) {
  for (const std::string keys :
       {"R", "r", "E", "Q", "F", " ", "\r", "\b", "k", "M", "2468", "Hello there!", "\xe1\xb3"}) {
    EXPECT_EQ(Filtered(keys), keys);
  }
  for (const char final : {'A', 'B', 'C', 'D'}) {
    const std::string arrow = std::string("\x1b[") + final;
    EXPECT_EQ(Filtered(arrow), arrow);
    EXPECT_EQ(Filtered("R" + arrow + "\r"), "R" + arrow + "\r");
  }
}

// Every sysop key a terminal or a PC keyboard can send, alone and between two plain keys:
// nothing of it passes, and the keys around it do.
TEST(KeyFilterTest, SysopKeysAreDropped) {
  std::vector<std::string> keys = {
      "\x1bOP",
      "\x1bOQ",
      "\x1bOR",
      "\x1bOS",  // F1-F4 (VT)
      "\x1b[11~",
      "\x1b[12~",
      "\x1b[13~",
      "\x1b[14~",
      "\x1b[15~",  // F1-F5 (xterm)
      "\x1b[17~",
      "\x1b[18~",
      "\x1b[19~",
      "\x1b[20~",
      "\x1b[21~",  // F6-F10
      "\x1b[[A",
      "\x1b[[B",
      "\x1b[[C",
      "\x1b[[D",
      "\x1b[[E",  // F1-F5 (Linux console)
      "\x1b[1;5A",
      "\x1b[1;2P",
      "\x1b[H",
      "\x1b[F",
      "\x1b[2~",
      "\x1b[3~",
      "\x1b"
      "x",
      "\x1b"
      "X",
      "\x1b"
      "d",
      "\x1b\x01",
      "\x1b\x1b",  // Alt keys, ESC ESC
      "\x1b",      // a lone ESC
      "\x01",
      "\x03",
      "\x06",
      "\x0b",
      "\x1a",
      "\x7f",
      "\xff",
      "\n",
      "\t",                                  // control characters
      "\x1b[" + std::string(40, '1') + "A",  // no key is that long
  };
  // The PC's extended keys: 0 and the scan code of F1-F10 (3Bh-44h) and of every Alt key.
  for (int scan = 0x10; scan <= 0x44; ++scan) keys.push_back(std::string(1, '\0') + char(scan));
  for (int scan = 0x68; scan <= 0x71; ++scan) keys.push_back(std::string(1, '\0') + char(scan));
  for (const std::string& key : keys) {
    EXPECT_EQ(Filtered(key), "") << testing::PrintToString(key);
    // A sequence that could run on takes the next byte with it only if it ends there; a
    // final "r" after a key that ended is the player's.
    const std::string around = Filtered("R" + key + "\r" + "r");
    EXPECT_TRUE(around == "R\rr" || around == "Rr" || around == "R") << testing::PrintToString(key);
    EXPECT_EQ(around.find('\0'), std::string::npos);
    EXPECT_EQ(around.find('\x1b'), std::string::npos);
  }
}

// A key cut between two messages is whole or nothing.
TEST(KeyFilterTest, SequencesCutInPieces) {
  const std::string stream = "R\x1b[C\x1b[15~\x1bOPQ";
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    KeyFilter filter;
    std::string out;
    filter.Feed(stream.substr(0, cut), out);
    filter.Feed(stream.substr(cut), out);
    EXPECT_EQ(out, "R\x1b[CQ") << cut;
  }
}

}  // namespace
}  // namespace nodeplay

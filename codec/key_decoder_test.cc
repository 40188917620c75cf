/*
 * Drives the key decoder with terminal bytes and compares the keys, the mouse reports and the
 * partial state it leaves. A table of named cases runs through Decode and DecodeByteByByte, which
 * must give the same keys however the bytes are cut up. Tests in which a sequence waits, expires
 * or completes later keep one decoder across calls and call Expire by hand in place of a timer.
 * The last test feeds random bytes and checks only the form of the keys.
 */
#include "codec/key_decoder.h"

#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace platform {
namespace {

// The NUL is built by count, since a "\0" literal would convert to an empty string. Ext(0x0F) is
// the two bytes 00h 0Fh.
std::string Ext(uint8_t scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct Decoded {
  std::string keys;
  std::vector<MouseReport> mouse;
  bool partial = false;
};

// Never calls Expire, so the bytes of an unfinished sequence show only in partial and not in keys.
Decoded Decode(std::string_view bytes) {
  KeyDecoder decoder;
  Decoded d;
  decoder.Feed(bytes, d.keys, d.mouse);
  d.partial = decoder.Partial();
  return d;
}

// The same bytes one at a time, as a slow line delivers them.
Decoded DecodeByteByByte(std::string_view bytes) {
  KeyDecoder decoder;
  Decoded d;
  for (char c : bytes) decoder.Feed(std::string_view(&c, 1), d.keys, d.mouse);
  d.partial = decoder.Partial();
  return d;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  std::string keys;
};
// Test listings name a case by its name, not by its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTableTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTableTest, DecodesWholeAndByteByByte) {
  const KeyCase& c = GetParam();
  const Decoded whole = Decode(c.bytes);
  EXPECT_EQ(whole.keys, c.keys);
  // A case must end with its sequence complete; one that still waits for bytes needs a test that
  // calls Expire.
  EXPECT_FALSE(whole.partial);
  EXPECT_TRUE(whole.mouse.empty());
  EXPECT_EQ(DecodeByteByByte(c.bytes).keys, c.keys);
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    testing::Values(
        // F1-F4 in their SS3, VT220, Linux console and modified xterm forms
        KeyCase{"F1Ss3", "\x1bOP", Ext(scan::kF1)}, KeyCase{"F2Ss3", "\x1bOQ", Ext(scan::kF2)},
        KeyCase{"F3Ss3", "\x1bOR", Ext(scan::kF3)}, KeyCase{"F4Ss3", "\x1bOS", Ext(scan::kF4)},
        KeyCase{"F1Vt", "\x1b[11~", Ext(scan::kF1)}, KeyCase{"F4Vt", "\x1b[14~", Ext(scan::kF4)},
        KeyCase{"F1Linux", "\x1b[[A", Ext(scan::kF1)},
        KeyCase{"F5Linux", "\x1b[[E", Ext(scan::kF5)},
        KeyCase{"F1Shift", "\x1b[1;2P", Ext(scan::kF1)},
        KeyCase{"F3Ctrl", "\x1b[1;5R", Ext(scan::kF3)},
        KeyCase{"F2Ss3Modifier", "\x1bO2Q", Ext(scan::kF2)},
        // F5-F10, plain and with modifiers
        KeyCase{"F5", "\x1b[15~", Ext(scan::kF5)}, KeyCase{"F6", "\x1b[17~", Ext(scan::kF6)},
        KeyCase{"F7", "\x1b[18~", Ext(scan::kF7)}, KeyCase{"F8", "\x1b[19~", Ext(scan::kF8)},
        KeyCase{"F9", "\x1b[20~", Ext(scan::kF9)}, KeyCase{"F10", "\x1b[21~", Ext(scan::kF10)},
        KeyCase{"F10Ctrl", "\x1b[21;5~", Ext(scan::kF10)},
        KeyCase{"F9RxvtShift", "\x1b[20$", Ext(scan::kF9)},
        KeyCase{"F5RxvtCtrl", "\x1b[15^", Ext(scan::kF5)},
        // arrows
        KeyCase{"Up", "\x1b[A", Ext(scan::kUp)}, KeyCase{"Down", "\x1b[B", Ext(scan::kDown)},
        KeyCase{"Right", "\x1b[C", Ext(scan::kRight)}, KeyCase{"Left", "\x1b[D", Ext(scan::kLeft)},
        KeyCase{"UpApp", "\x1bOA", Ext(scan::kUp)}, KeyCase{"LeftApp", "\x1bOD", Ext(scan::kLeft)},
        KeyCase{"RightCtrl", "\x1b[1;5C", Ext(scan::kRight)},
        KeyCase{"DownRxvtShift", "\x1b[b", Ext(scan::kDown)},
        // Home, End and the editing block
        KeyCase{"HomeXterm", "\x1b[H", Ext(scan::kHome)},
        KeyCase{"HomeVt", "\x1b[1~", Ext(scan::kHome)},
        KeyCase{"HomeSs3", "\x1bOH", Ext(scan::kHome)},
        KeyCase{"HomeRxvt", "\x1b[7~", Ext(scan::kHome)},
        KeyCase{"EndXterm", "\x1b[F", Ext(scan::kEnd)}, KeyCase{"EndVt", "\x1b[4~", Ext(scan::kEnd)},
        KeyCase{"EndSs3", "\x1bOF", Ext(scan::kEnd)}, KeyCase{"EndRxvt", "\x1b[8~", Ext(scan::kEnd)},
        KeyCase{"Insert", "\x1b[2~", Ext(scan::kInsert)},
        KeyCase{"Delete", "\x1b[3~", Ext(scan::kDelete)},
        KeyCase{"DeleteShift", "\x1b[3;2~", Ext(scan::kDelete)},
        KeyCase{"PageUp", "\x1b[5~", Ext(scan::kPageUp)},
        KeyCase{"PageDown", "\x1b[6~", Ext(scan::kPageDown)},
        KeyCase{"ShiftTab", "\x1b[Z", Ext(0x0F)}, KeyCase{"KeypadEnter", "\x1bOM", "\r"},
        // plain keys
        KeyCase{"Text", "ab1 ", "ab1 "}, KeyCase{"EnterIsCr", "\r", "\r"},
        KeyCase{"DelIsBackspace", "\x7f", "\b"}, KeyCase{"CtrlH", "\b", "\b"},
        KeyCase{"CtrlC", "\x03", "\x03"}, KeyCase{"NulDropped", std::string("a\0b", 3), "ab"},
        KeyCase{"Utf8ToCp437", "\xC3\xA9\xE2\x96\x91", "\x82\xB0"},
        KeyCase{"Utf8NotInSetDropped", "a\xE2\x82\xAC" "b", "ab"},
        KeyCase{"Utf8LowGlyphDropped", "\xE2\x98\xBA", ""},  // the smiling face: no control key
        KeyCase{"BrokenUtf8KeepsNextKey", "\xC3z", "z"},
        // escape and what follows it
        KeyCase{"AltKey", "\x1bx", "\x1bx"}, KeyCase{"EscEscUp", "\x1b\x1b[A", "\x1b" + Ext(scan::kUp)},
        KeyCase{"Mixed", "a\x1b[Ab\x1bOPc", "a" + Ext(scan::kUp) + "b" + Ext(scan::kF1) + "c"},
        // unknown or broken sequences are dropped whole
        KeyCase{"UnknownTilde", "\x1b[99~x", "x"}, KeyCase{"DeviceAttributes", "\x1b[?1;2cx", "x"},
        KeyCase{"CursorReport", "\x1b[12;40Rx", "x"}, KeyCase{"UnknownSs3", "\x1bOzx", "x"},
        KeyCase{"Intermediate", "\x1b[1 qx", "x"},
        KeyCase{"BrokenByControl", "\x1b[1\rx", "\rx"},
        KeyCase{"Overlong", "\x1b[" + std::string(200, '1') + "~x", "x"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyDecoderTest, LoneEscapeWaitsThenStaysEscape) {
  KeyDecoder decoder;
  std::string keys;
  std::vector<MouseReport> mouse;
  decoder.Feed("\x1b", keys, mouse);
  EXPECT_TRUE(decoder.Partial());
  EXPECT_EQ(keys, "");
  // Stands for the wait running out: the decoder has no clock, so its owner must make this call.
  decoder.Expire(keys);
  EXPECT_EQ(keys, "\x1b");
  EXPECT_FALSE(decoder.Partial());
  decoder.Feed("q", keys, mouse);
  EXPECT_EQ(keys, "\x1bq");
}

TEST(KeyDecoderTest, ExpiredPartialSequenceIsTypedAsIs) {
  const struct {
    std::string bytes;
    std::string keys;
  } cases[] = {{"\x1b[", "\x1b["}, {"\x1b[1;", "\x1b[1;"}, {"\x1bO", "\x1bO"}, {"\xE2\x96", ""}};
  // The last case is two bytes of a three-byte character. Unlike an escape sequence, these are not
  // kept in the decoder's pending text, so Expire has nothing to type.
  for (const auto& c : cases) {
    KeyDecoder decoder;
    std::string keys;
    std::vector<MouseReport> mouse;
    decoder.Feed(c.bytes, keys, mouse);
    EXPECT_TRUE(decoder.Partial());
    decoder.Expire(keys);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsCompletes) {
  KeyDecoder decoder;
  std::string keys;
  std::vector<MouseReport> mouse;
  decoder.Feed("\x1b[2", keys, mouse);
  EXPECT_TRUE(decoder.Partial());
  // The number is cut between its digits: the kept ESC [ 2 and this 1 ~ make ESC [ 21 ~, which is
  // F10.
  decoder.Feed("1~", keys, mouse);
  EXPECT_EQ(keys, Ext(scan::kF10));
  EXPECT_FALSE(decoder.Partial());
}

TEST(KeyDecoderTest, SgrMouseReportsNeverReachTheKeys) {
  // The first number holds the button in its low two bits, 32 for motion and 64 for the wheel: 2
  // is the right button, 32 the left one moving, 64 a wheel turn. The k between two reports shows
  // that typed keys around them survive.
  const Decoded d = Decode("\x1b[<0;12;5Mk\x1b[<0;12;5m\x1b[<2;80;25M\x1b[<32;3;4M\x1b[<64;1;1M");
  EXPECT_EQ(d.keys, "k");
  ASSERT_EQ(d.mouse.size(), 5u);
  EXPECT_EQ(d.mouse[0].button, 0);
  EXPECT_TRUE(d.mouse[0].pressed);
  EXPECT_EQ(d.mouse[0].column, 12);
  EXPECT_EQ(d.mouse[0].row, 5);
  EXPECT_FALSE(d.mouse[1].pressed);
  EXPECT_EQ(d.mouse[2].button, 2);
  EXPECT_EQ(d.mouse[2].column, 80);
  EXPECT_EQ(d.mouse[2].row, 25);
  EXPECT_TRUE(d.mouse[3].motion);
  EXPECT_TRUE(d.mouse[4].wheel);
}

TEST(KeyDecoderTest, X10MouseReportsAreTakenOutToo) {
  // ESC [ M, then button, column and row each 32 above their value.
  const Decoded d = Decode(std::string("\x1b[M") + char(32 + 0) + char(32 + 7) + char(32 + 3) +
                           "z\x1b[M" + char(32 + 3) + char(32 + 7) + char(32 + 3));
  // The z right after the first report's third byte is a key again, as this form has a fixed
  // length and no final byte.
  EXPECT_EQ(d.keys, "z");
  ASSERT_EQ(d.mouse.size(), 2u);
  EXPECT_TRUE(d.mouse[0].pressed);
  EXPECT_EQ(d.mouse[0].button, 0);
  EXPECT_EQ(d.mouse[0].column, 7);
  EXPECT_EQ(d.mouse[0].row, 3);
  EXPECT_FALSE(d.mouse[1].pressed);
  EXPECT_EQ(d.mouse[1].button, 3);
}

TEST(KeyDecoderTest, MalformedMouseReportsAreDropped) {
  // In turn: two numbers in place of three, a column and row of 0 where cells count from 1, empty
  // numbers, a column of eleven digits, and an X10 report whose bytes 1Bh, 1Bh and 5Bh are not all
  // at least 32. The letter after each shows that nothing beyond the report was consumed.
  const Decoded d = Decode("\x1b[<0;12Ma\x1b[<0;0;0Mb\x1b[<;;Mc\x1b[<0;99999999999;1Md"
                           "\x1b[M\x1b\x1b[e");
  EXPECT_EQ(d.keys, "abcde");
  // Digits stop being added once the value reaches 100000, so the run of nines ends at 999999.
  ASSERT_EQ(d.mouse.size(), 1u);  // the huge column is kept capped, never wrapped negative
  EXPECT_GT(d.mouse[0].column, 80);
}

// Whatever a terminal (or line noise) sends, a 0 in the keys is always followed by one of
// the scan codes the decoder knows: the programs read the byte after a 0 as a scan code.
TEST(KeyDecoderTest, RandomBytesNeverMakeAStrayExtendedKey) {
  // The scan codes in the decoder's table; a key added there with a new code needs it here too.
  // 0Fh is Shift-Tab.
  const std::set<uint8_t> scans = {scan::kF1,   scan::kF2,     scan::kF3,    scan::kF4,
                                   scan::kF5,   scan::kF6,     scan::kF7,    scan::kF8,
                                   scan::kF9,   scan::kF10,    scan::kHome,  scan::kUp,
                                   scan::kPageUp, scan::kLeft, scan::kRight, scan::kEnd,
                                   scan::kDown, scan::kPageDown, scan::kInsert, scan::kDelete,
                                   0x0F};
  std::mt19937 rng(7);
  static const char kAlphabet[] = "\x1b[O;<~$^MmABCDPQRSHF0123456789\x7f\x00\xC3\xA9";
  // The length is given because the alphabet holds a 00h, where a plain conversion would stop; the
  // 1 taken off is the literal's own terminator.
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(rng() % 24);
    for (int i = 0; i < length; ++i) {
      // About a quarter of the bytes are drawn from all 256 values; the rest come from the
      // alphabet, so that real sequences form often.
      bytes.push_back(rng() % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()]);
    }
    KeyDecoder decoder;
    std::string keys;
    std::vector<MouseReport> mouse;
    decoder.Feed(bytes, keys, mouse);
    // Types out what is still pending. A cut-off X10 report may hold a 00h there, which Expire has
    // to leave out, or it would pass for an extended key.
    decoder.Expire(keys);
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != '\0') continue;
      ASSERT_LT(i + 1, keys.size()) << "a 0 ends the keys";
      EXPECT_TRUE(scans.count(static_cast<uint8_t>(keys[i + 1])) != 0);
      ++i;
    }
  }
}

}  // namespace
}  // namespace platform

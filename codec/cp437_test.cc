/*
 * Checks the character table against two sources: the system's iconv for 80h-FFh, and a short list
 * of glyphs for the control range. Further tests walk the byte values to tie the two directions
 * together: no glyph is a control character, and each nonzero byte has a glyph of its own that
 * leads back to it. The iconv comparison goes through AppendUtf8, so it exercises that encoder as
 * well.
 */
#include "codec/cp437.h"

#include <iconv.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

// The C library's own converter knows the upper half of the character set; its control
// range is left as controls, so the glyphs of 01h-1Fh and 7Fh are checked against a table.
std::string SystemCp437ToUtf8(uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  // Empty stands for failure, here and at the end, so the caller asserts on it before comparing.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  return r == static_cast<size_t>(-1) ? "" : std::string(out, sizeof out - outLeft);
}

std::string Utf8Of(char32_t ch) {
  std::string s;
  AppendUtf8(s, ch);
  return s;
}

TEST(Cp437Test, UpperHalfMatchesTheSystemConverter) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string expected = SystemCp437ToUtf8(static_cast<uint8_t>(b));
    ASSERT_FALSE(expected.empty()) << "no system converter for IBM437";
    EXPECT_EQ(Utf8Of(Cp437ToUnicode(static_cast<uint8_t>(b))), expected) << "byte " << b;
  }
}

TEST(Cp437Test, ControlRangeShowsThePcGlyphs) {
  const struct {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x03, U'\u2665'}, {0x07, U'\u2022'},
      {0x08, U'\u25D8'}, {0x0A, U'\u25D9'}, {0x0D, U'\u266A'}, {0x10, U'\u25BA'},
      {0x13, U'\u203C'}, {0x14, U'\u00B6'}, {0x15, U'\u00A7'}, {0x1A, U'\u2192'},
      {0x1B, U'\u2190'}, {0x1C, U'\u221F'}, {0x1F, U'\u25BC'}, {0x7F, U'\u2302'},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437Test, NoByteShowsAsAControlCharacter) {
  for (int b = 0; b < 256; ++b) {
    const char32_t g = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << "byte " << b;
  }
}

TEST(Cp437Test, EveryGlyphReadsBackAsItsByte) {
  std::set<char32_t> seen;
  // Starts at 1 because 00h and 20h both show as a blank, so 00h can neither be unique nor read
  // back as itself.
  for (int b = 1; b < 256; ++b) {
    const char32_t g = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(g).second) << "byte " << b << " shares its glyph";
    EXPECT_EQ(UnicodeToCp437(g), b);
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the set
  EXPECT_EQ(UnicodeToCp437(U'\x1B'), -1);
}

TEST(Cp437Test, Utf8EncodesEachLength) {
  EXPECT_EQ(Utf8Of(U'A'), "A");
  EXPECT_EQ(Utf8Of(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(Utf8Of(U'\u2592'), "\xE2\x96\x92");
  EXPECT_EQ(Utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
  // A surrogate and the first value past 10FFFFh are not characters, so both come out as U+FFFD,
  // which is EF BF BD in UTF-8.
  EXPECT_EQ(Utf8Of(static_cast<char32_t>(0xD800)), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8Of(static_cast<char32_t>(0x110000)), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace platform

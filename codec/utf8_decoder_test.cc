// A UTF-8 caller's typing as the code page 437 bytes the door reads.
#include "codec/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "codec/utf8_encoder.h"

namespace {

std::string Decode(Utf8Decoder& decoder, const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    uint8_t b = 0;
    if (decoder.Feed(static_cast<uint8_t>(c), b)) out.push_back(static_cast<char>(b));
  }
  return out;
}

std::string Decode(const std::string& bytes) {
  Utf8Decoder decoder;
  return Decode(decoder, bytes);
}

TEST(Utf8Decoder, CharactersBecomeTheirCodePage437Bytes) {
  struct Case {
    const char* what;
    std::string typed, read;
  } cases[] = {
      {"ASCII and controls as they are", "Ab1 \r\x1b[A\x7f", "Ab1 \r\x1b[A\x7f"},
      {"two-byte letters", "\xc3\xa9\xc3\xbc\xc3\x91", "\x82\x81\xa5"},
      {"three-byte box drawing and blocks", "\xe2\x95\x94\xe2\x96\x84", "\xc9\xdc"},
      {"the pound sign and the no-break space", "\xc2\xa3\xc2\xa0", "\x9c\xff"},
      {"no CP437 form: the euro",
       "a\xe2\x82\xac"
       "b",
       "ab"},
      {"four bytes: an emoji", "\xf0\x9f\x98\x80!", "!"},
      {"the glyph of ESC (a left arrow) is no key", "\xe2\x86\x90x", "x"},
      {"the glyph of CR (a note) is no Enter", "\xe2\x99\xaa", ""},
      {"the glyph of 7Fh (a house)", "\xe2\x8c\x82", ""},
      {"a continuation byte alone",
       "\x80\xbf"
       "a",
       "a"},
      {"a character cut by ASCII",
       "\xc3"
       "a",
       "a"},
      {"a character cut by another start", "\xe2\x95\xc3\xa9", "\x82"},
      {"over-long forms", "\xc0\x81\xc1\xbf\xe0\x80\x80\xf0\x80\x80\x80", ""},
      // Printable characters in over-long form ("A/AA"): a filter that let them through would
      // hand the door a slash or a letter the caller's terminal never showed.
      {"over-long forms of printable characters", "\xc1\x81\xc0\xaf\xe0\x81\x81\xf0\x80\x81\x81",
       ""},
      {"a surrogate", "\xed\xa0\x80", ""},
      {"past U+10FFFF and bytes that start nothing", "\xf4\x90\x80\x80\xf5\x80\xff\xfe", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.typed), c.read) << c.what;
}

TEST(Utf8Decoder, AResetDropsAPartialCharacter) {
  Utf8Decoder decoder;
  EXPECT_EQ(Decode(decoder, "\xe2\x95"), "");
  decoder.Reset();
  EXPECT_EQ(Decode(decoder, "\x94z"), "z");
}

// Whatever the door sends as a glyph comes back as the same byte when the caller's terminal
// types it: the two directions share one table.
TEST(Utf8Decoder, EveryGlyphTheDoorSendsReadsBackAsItsByte) {
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b == 0x7F) continue;
    Utf8Encoder encoder;
    char bytes[Utf8Encoder::kMaxBytes];
    const int n = encoder.Encode(static_cast<uint8_t>(b), bytes);
    EXPECT_EQ(Decode(std::string(bytes, static_cast<size_t>(n))),
              std::string(1, static_cast<char>(b)))
        << b;
  }
}

}  // namespace

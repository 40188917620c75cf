// The door's code page 437 output as a UTF-8 caller is sent it.
#include "codec/utf8_encoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One encoder serves the whole string, because its state has to carry from byte to byte to follow
// a sequence; a new one for each call keeps the cases apart.
std::string Encode(const std::string& bytes) {
  Utf8Encoder encoder;
  std::string out;
  for (char c : bytes) {
    char utf8[Utf8Encoder::kMaxBytes];
    const int n = encoder.Encode(static_cast<uint8_t>(c), utf8);
    // Encode writes no terminating NUL, so n alone says how much of the buffer counts.
    out.append(utf8, static_cast<size_t>(n));
  }
  return out;
}

TEST(Utf8Encoder, GlyphsBecomeUtf8AndControlsAndSequencesPass) {
  struct Case {
    const char* what;
    std::string sent, utf8;
  } cases[] = {
      {"ASCII", "Selection? =>", "Selection? =>"},
      {"a double-line box", "\xc9\xcd\xbb\xba\xc8\xbc", "╔═╗║╚╝"},
      {"the banner's letters", "\xd2\xc4\xbf\xd3\xd0\xb4", "╥─┐╙╨┤"},
      {"blocks and shades", "\xdc\xdb\xdf\xb0\xb1\xb2", "▄█▀░▒▓"},
      {"the dice's thin bar and the arrows of the control range", "\xb3\x18\x19\x10\x11", "│↑↓►◄"},
      {"the house of 7Fh and the blank of NUL", std::string("\x7f\0", 2), "⌂ "},
      {"letters of the upper half", "\x82\x9c\xe1", "é£ß"},
      {"the controls the screen acts on", "\a\b\r\n", "\a\b\r\n"},
      {"colour, position and clear", "\x1b[0;33;1;44m\x1b[10;5H\x1b[2J\x1b[H\x1b[K",
       "\x1b[0;33;1;44m\x1b[10;5H\x1b[2J\x1b[H\x1b[K"},
      {"text right after a sequence", "\x1b[m\xdb", "\x1b[m█"},
      {"a sequence cut by an upper-half byte", "\x1b[1\xdb", "\x1b[1█"},
      {"ESC and an upper-half byte", "\x1b\xdb", "\x1b█"},
      {"a new ESC inside a sequence", "\x1b[1\x1b[2J", "\x1b[1\x1b[2J"},
  };
  // In the cut sequence, ESC, "[" and "1" pass as they are; DBh cannot belong to a sequence, so
  // the encoder returns to text and sends the block's three bytes, E2h 96h 88h.
  for (const Case& c : cases) EXPECT_EQ(Encode(c.sent), c.utf8) << c.what;
}

}  // namespace

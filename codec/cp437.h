#pragma once
// The PC character set (code page 437) as Unicode: every one of the 256 bytes has a glyph,
// the control range included (01h is a smiling face, 1Bh a left arrow, 7Fh a house), since
// video memory shows the glyph of whatever byte a cell holds.
#include <cstdint>
#include <string>

namespace platform {

// The glyph of a byte; 00h shows as a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte whose glyph is this character, or -1 when the character set has none. A blank is
// 20h, never 00h.
int UnicodeToCp437(char32_t ch);

// Appends the UTF-8 encoding of a character (replacement character for an invalid one).
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace platform

// The shape of a key's escape sequence, byte by byte after the ESC.
#include "codec/escape_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What each byte does: m more, e the end, n no part of the sequence.
std::string Steps(const std::string& afterEsc) {
  EscapeSequence sequence;
  std::string steps;
  for (char c : afterEsc) {
    switch (sequence.Feed(static_cast<uint8_t>(c))) {
      case EscapeSequence::Step::kMore:
        steps += 'm';
        break;
      case EscapeSequence::Step::kEnd:
        return steps + 'e';
      case EscapeSequence::Step::kNotPart:
        return steps + 'n';
    }
  }
  return steps;
}

TEST(EscapeSequence, KeysOfVtXtermLinuxAndAltForms) {
  struct Case {
    const char* key;
    std::string afterEsc, steps;
  } cases[] = {
      {"up", "[A", "me"},
      {"application-mode left", "OD", "me"},
      {"VT F1", "OP", "me"},
      {"F5", "[15~", "mmme"},
      {"F12", "[24~", "mmme"},
      {"ctrl right", "[1;5C", "mmmme"},
      {"SS3 with a modifier", "O2P", "mme"},
      {"Linux console F1", "[[A", "mme"},
      {"shift tab", "[Z", "me"},
      {"xterm home", "[H", "me"},
      {"a cursor position report", "[24;3R", "mmmmme"},
      {"private parameters", "[?1;2c", "mmmmme"},
      {"alt and a letter", "q", "e"},
      {"a character-set choice", "(B", "me"},
      {"a lone ESC before Enter", "\r", "n"},
      {"ESC twice", "\x1b", "n"},
      {"cut by a control", "[1\r", "mmn"},
      {"cut by a new ESC", "[\x1b", "mn"},
      {"cut by an upper-half byte", "O\xc3", "mn"},
      {"Linux form cut", "[[\r", "mmn"},
  };
  for (const Case& c : cases) EXPECT_EQ(Steps(c.afterEsc), c.steps) << c.key;
}

// An endless sequence from the line ends at the length limit; a control byte there is still
// no part of it.
TEST(EscapeSequence, AnOverLongSequenceEndsAtTheLimit) {
  const std::string endless = "[" + std::string(100, '1');
  const std::string steps = Steps(endless);
  EXPECT_EQ(steps, std::string(EscapeSequence::kMaxLength - 1, 'm') + "e");
  EXPECT_EQ(Steps("[" + std::string(EscapeSequence::kMaxLength - 2, '1') + "\r"),
            std::string(EscapeSequence::kMaxLength - 1, 'm') + "n");
}

}  // namespace

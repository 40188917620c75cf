/*
 * Runs a table of names through the in-place normaliser and compares each result exactly, blanks
 * included.
 */
#include "game/shell/capitalize_name.h"

#include <gtest/gtest.h>

// In the 28-character row, 10 + 1 + 10 + 1 leave room for two more: "Uv".
TEST(CapitalizeName, CasesCollapsesAndCuts) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"JOHN ", "John "},
      {"jOHN q.", "John Q."},
      {"ann-marie o'neil", "Ann-marie O'neil"},
      {"JOHN   SMITH", "John Smith"},
      {"  bob", " Bob"},
      {"abcdefghij klmnopqrst uvwxyz", "Abcdefghij Klmnopqrst Uv"},
      {"", ""},
      {"\xe9t\xe9 x", "\xe9t\xe9 X"},  // bytes above 7Fh are left alone
  };
  for (const Case& c : cases) {
    std::string name = c.in;
    CapitalizeName(name);
    EXPECT_EQ(name, c.out) << "input [" << c.in << "]";
  }
}

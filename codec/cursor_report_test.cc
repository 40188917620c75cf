// A terminal's cursor position report found in the bytes from the caller's line.
#include "codec/cursor_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The row and column of the first report in the bytes, or -1 and -1.
std::pair<int, int> FirstReport(const std::string& bytes) {
  CursorReport report;
  for (char c : bytes) {
    if (report.Feed(static_cast<uint8_t>(c))) return {report.Row(), report.Column()};
  }
  return {-1, -1};
}

TEST(CursorReport, FoundAmongOtherBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    int row, column;
  } cases[] = {
      {"a report", "\x1b[5;2R", 5, 2},
      {"large numbers", "\x1b[100;132R", 100, 132},
      {"after keys and another sequence", "ab\x1b[A\x1b[12;3R", 12, 3},
      {"after a broken one", "\x1b[5;\x1b[7;2R", 7, 2},
      {"no column", "\x1b[5R", -1, -1},
      {"no row", "\x1b[;2R", -1, -1},
      {"another final", "\x1b[5;2H", -1, -1},
      {"too many digits", "\x1b[123456;2R", -1, -1},
      {"no lead-in", "[5;2R", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstReport(c.bytes), std::make_pair(c.row, c.column)) << c.what;
  }
}

}  // namespace

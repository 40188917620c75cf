// The host's screen as runs of changed cells: applied to a copy, the copy's rows 1-24 equal
// the host's; unchanged screens send nothing; the status line never goes.
#include "nodeplay/screen_sender.h"

#include <gtest/gtest.h>

#include <random>

namespace nodeplay {
namespace {

using platform::VideoMemory;

// What the joining node makes of the messages.
struct Copy {
  VideoMemory video;
  Cursor cursor{0, 0};
  int messages = 0;
  void Apply(const std::string& stream) {
    auto parser = MakeParser();
    std::string_view rest(stream);
    while (!rest.empty()) {
      rest.remove_prefix(parser.Feed(rest));
      ASSERT_FALSE(parser.Broken());
      if (!parser.HasMessage()) continue;
      const Message m = parser.Take();
      ++messages;
      if (TypeOf(m) == Type::kCells) {
        const auto run = ParseCells(m.payload);
        ASSERT_TRUE(run);
        for (size_t i = 0; i < run->cells.size(); ++i) {
          video.Char(run->column + static_cast<int>(i), run->row) = run->cells[i].first;
          video.Attr(run->column + static_cast<int>(i), run->row) = run->cells[i].second;
        }
      } else {
        ASSERT_EQ(TypeOf(m), Type::kCursor);
        const auto c = ParseCursor(m.payload);
        ASSERT_TRUE(c);
        cursor = *c;
      }
    }
  }
};

bool SameRows(const VideoMemory& a, const VideoMemory& b) {
  return std::equal(a.bytes.begin(), a.bytes.begin() + 24 * 160, b.bytes.begin());
}

TEST(ScreenSenderTest, CopyFollowsEveryChange) {
  VideoMemory host;
  ScreenSender sender;
  Copy copy;
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int changes = static_cast<int>(random() % 12);
    for (int i = 0; i < changes; ++i) {
      const int column = 1 + static_cast<int>(random() % 80);
      const int row = 1 + static_cast<int>(random() % 25);
      host.Char(column, row) = static_cast<uint8_t>(random());
      if (random() % 2) host.Attr(column, row) = static_cast<uint8_t>(random());
    }
    const Cursor cursor{1 + static_cast<int>(random() % 80), 1 + static_cast<int>(random() % 24)};
    std::string out;
    sender.Changes(host, cursor, out);
    copy.Apply(out);
    ASSERT_TRUE(SameRows(host, copy.video)) << round;
    EXPECT_EQ(copy.cursor.column, cursor.column);
    EXPECT_EQ(copy.cursor.row, cursor.row);
  }
  // The status line is the node's own.
  host.Char(10, 25) = 'S';
  std::string out;
  sender.Changes(host, copy.cursor, out);
  EXPECT_EQ(out, "");
}

TEST(ScreenSenderTest, FirstTimeEverythingThenOnlyChanges) {
  VideoMemory host;
  ScreenSender sender;
  Copy copy;
  copy.video.bytes.fill(0xEE);
  std::string out;
  sender.Changes(host, {1, 1}, out);
  copy.Apply(out);
  EXPECT_TRUE(SameRows(host, copy.video));
  out.clear();
  sender.Changes(host, {1, 1}, out);
  EXPECT_EQ(out, "");
  // One pip moved: two small runs, no more.
  host.Char(30, 5) = 'O';
  host.Char(60, 18) = 'O';
  sender.Changes(host, {60, 18}, out);
  Copy second;
  second.video = copy.video;
  second.Apply(out);
  EXPECT_TRUE(SameRows(host, second.video));
  EXPECT_EQ(second.messages, 3);  // two runs and the cursor
  EXPECT_LT(out.size(), 30u);
}

}  // namespace
}  // namespace nodeplay

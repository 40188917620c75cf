/*
 * Runs byte strings through MonitorScreenFilter and compares what comes out. One test takes real
 * renderer output, which must pass unchanged; the other takes a table of sequences and characters
 * that must be dropped or cut down. Both repeat the input in small pieces, because the filter has
 * to keep its state between calls.
 */
#include "link/monitor_screen_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/fake_platform.h"
#include "platform/sysop_screen.h"

namespace platform {
namespace {

std::string Filtered(std::string_view bytes, size_t piece = 0) {
  MonitorScreenFilter filter;
  std::string out;
  // 0 means all in one call: a step longer than the input ends the loop after its first pass.
  if (piece == 0) piece = bytes.size() + 1;
  for (size_t at = 0; at < bytes.size(); at += piece) filter.Feed(bytes.substr(at, piece), out);
  return out;
}

// Whatever video memory holds, the renderer's bytes pass untouched, in any pieces.
TEST(MonitorScreenFilterTest, WhatTheSysopsScreenRendererWritesPassesWhole) {
  FakePlatform fake;
  std::mt19937 rng(21);
  // The fixed seed gives the same screen on every run, with characters and colours of any value.
  for (auto& b : fake.video.bytes) b = static_cast<uint8_t>(rng());
  fake.console.GotoXY(33, 14);
  SysopScreen screen(fake.video, fake.console);
  std::string rendered;
  screen.Render(rendered);
  rendered += '\a';
  // Pieces this small cut escape sequences and multi-byte characters between two calls.
  for (size_t piece : {size_t{0}, size_t{1}, size_t{3}, size_t{7}}) {
    EXPECT_EQ(Filtered(rendered, piece), rendered) << "pieces of " << piece;
  }
}

TEST(MonitorScreenFilterTest, EverythingElseIsDropped) {
  // Only the bytes that make a sequence are lost, so harmless text may remain. ESC ] loses its ESC
  // and the rest prints as text. C2h 9Bh decodes to 9Bh, below A0h, and goes, while the "6n" after
  // it stays. The newline in ESC [ 3 drops what was held and then itself, leaving "4mX". A
  // sequence over the length limit is swallowed up to its final "m".
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"a title change",
       "a\x1b]0;owned\x07"
       "b",
       "a]0;owned\x07"
       "b"},
      {"a private mode", "\x1b[?1049hX", "X"},
      {"a report request", "\x1b[6nX", "X"},
      {"a scroll region", "\x1b[1;5rX", "X"},
      {"a character set", "\x1b(0X", "(0X"},
      {"control characters",
       "a\r\n\b\t\x0e\x7f"
       "b",
       "ab"},
      {"C1 controls in UTF-8",
       "\xc2\x9b"
       "6n\xc2\x85"
       "x",
       "6nx"},
      {"raw 8-bit CSI",
       "\x9b"
       "6n",
       "6n"},
      {"an overlong ESC",
       "\xc0\x9b\xe0\x80\x9b"
       "x",
       "x"},
      {"a surrogate",
       "\xed\xa0\x80"
       "x",
       "x"},
      {"a cut character",
       "\xe2\x95"
       "x",
       "x"},
      {"a sequence cut by a control", "\x1b[3\n4mX", "4mX"},
      {"an endless sequence", "\x1b[" + std::string(100, '1') + "mX", "X"},
      {"the allowed ones", "\x1b[0;97;44m\x1b[2J\x1b[3;4H\x1b[5C\xe2\x95\x94",
       "\x1b[0;97;44m\x1b[2J\x1b[3;4H\x1b[5C\xe2\x95\x94"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Filtered(c.in), c.out) << c.what;
    EXPECT_EQ(Filtered(c.in, 1), c.out) << c.what << ", byte by byte";
  }
}

}  // namespace
}  // namespace platform

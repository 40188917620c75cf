/*
 * Checks which terminal names settle the character set at once and which leave it to be asked.
 */
#include "codec/terminal_type.h"

#include <gtest/gtest.h>

namespace {

TEST(CharsetOfTerminalType, BbsTerminalsShowCodePage437) {
  for (const char* type :
       {"ansi-bbs", "ANSI-BBS", "syncterm", "SyncTERM", "netrunner", "pcansi", "ansi", "ANSI"}) {
    EXPECT_EQ(CharsetOfTerminalType(type), TypeCharset::kCp437) << type;
  }
}

TEST(CharsetOfTerminalType, EveryOtherTerminalIsAsked) {
  // The whole name has to match: a known name with a suffix (ansi256) or a trailing space, and the
  // empty name, all give kAsk.
  for (const char* type : {"xterm", "XTERM-256COLOR", "vt100", "VT220", "linux", "screen",
                           "screen.xterm-256color", "tmux-256color", "rxvt-unicode", "putty",
                           "xterm-kitty", "dumb", "", "ansi-bbs-extra", "ansi256", "pcansi "}) {
    EXPECT_EQ(CharsetOfTerminalType(type), TypeCharset::kAsk) << '"' << type << '"';
  }
}

}  // namespace

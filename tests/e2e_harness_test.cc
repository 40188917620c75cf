// The harness itself, against /bin/sh and plain descriptors.
#include "tests/e2e_harness.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <tuple>

namespace e2e {
namespace {

ProgramOptions Shell(const std::string& script, std::vector<std::string> more = {}) {
  ProgramOptions o;
  o.path = "/bin/sh";
  o.args = {"-c", script, "sh"};
  o.args.insert(o.args.end(), more.begin(), more.end());
  return o;
}

// A program's writes may cut a character anywhere: the screen shows what one write would.
TEST(TerminalScreenTest, AUtf8CharacterCutByTheReadsIsOneCharacter) {
  const std::string text = "\u2551 O \u2551\u2584";
  for (size_t cut = 1; cut < text.size(); ++cut) {
    TerminalScreen screen;
    screen.Feed(std::string_view(text).substr(0, cut));
    screen.Feed(std::string_view(text).substr(cut));
    EXPECT_EQ(screen.RowText(1, 1, 5), "\xBA O \xBA") << "cut after byte " << cut;
    EXPECT_EQ(screen.Byte(6, 1), 0xDC) << "cut after byte " << cut;
  }
}

TEST(PtyProgramTest, ReadsTextColoursGlyphsAndExitCode) {
  PtyProgram p(
      Shell(R"(printf '\033[2J\033[3;5H\033[1;31mRED\033[0;44m \342\226\222\033[0m\n'; exit 7)"));
  ASSERT_TRUE(p.Started());
  ASSERT_TRUE(p.WaitForText("RED"));
  ASSERT_TRUE(p.WaitForExit());
  EXPECT_EQ(p.ExitCode(), 7);
  EXPECT_EQ(p.Screen().RowText(3, 5, 9), "RED \xB1");  // the medium shade is B1h
  const Colours red = p.Screen().ColoursAt(5, 3);
  EXPECT_TRUE(red.bold);
  EXPECT_EQ(red.foreground, 12);                        // bold red: light red
  EXPECT_EQ(p.Screen().ColoursAt(8, 3).background, 1);  // ANSI blue is PC colour 1
  EXPECT_EQ(p.Screen().ColoursAt(1, 1).foreground, 7);
}

TEST(PtyProgramTest, TerminalSizeFolderArgumentsAndInput) {
  ProgramOptions o =
      Shell(R"(stty size; pwd; echo "arg=$1"; read line; echo "got=$line")", {"two words"});
  o.workingDirectory = "/tmp";
  PtyProgram p(o);
  ASSERT_TRUE(p.WaitForText("arg=two words"));
  EXPECT_TRUE(p.Screen().Contains("25 80"));
  EXPECT_TRUE(p.Screen().Contains("/tmp"));
  p.Send("hello\r");
  EXPECT_TRUE(p.WaitForText("got=hello"));
  EXPECT_TRUE(p.WaitForExit());
  EXPECT_EQ(p.ExitCode(), 0);
  EXPECT_TRUE(CookedModes(p.InitialModes()));
}

TEST(PtyProgramTest, WaitsEndWhenTheTimeRunsOut) {
  PtyProgram p(Shell("sleep 5"));
  EXPECT_FALSE(p.WaitForText("never", 100));
  EXPECT_FALSE(p.WaitForExit(100));
  EXPECT_EQ(p.ExitCode(), -1);
  p.Signal(SIGTERM);
  EXPECT_TRUE(p.WaitForExit());
  EXPECT_EQ(p.TermSignal(), SIGTERM);
}

TEST(PtyProgramTest, ModesAndResizeReachTheProgram) {
  PtyProgram p(Shell(R"(stty raw -echo; echo set; read x; stty size)"));
  ASSERT_TRUE(p.WaitForText("set"));
  EXPECT_FALSE(CookedModes(p.Modes()));
  p.Resize(100, 30);
  p.Send("\n");  // raw mode: no CR to LF
  EXPECT_TRUE(p.WaitForText("30 100"));
}

// The caller's side: code page 437 bytes, and ESC [ 2 J homes the cursor as on a BBS
// terminal.
TEST(LineScreenTest, ShowsCodePage437AndHomesOnClear) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  LineScreen line(fds[0]);
  const std::string bytes = "first\r\nsecond\r\n\x1b[2J\xC9\xCD\xBB AB\x1b[1;33;44mY\x1b[0m\x07";
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_TRUE(line.WaitForText("AB"));
  EXPECT_EQ(line.Screen().RowText(1, 1, 7), "\xC9\xCD\xBB ABY");
  EXPECT_EQ(line.Screen().Glyph(1, 1), U'\u2554');
  EXPECT_EQ(line.Screen().ColoursAt(7, 1).foreground, 14);  // bold brown: yellow
  EXPECT_EQ(line.Screen().ColoursAt(7, 1).background, 1);
  EXPECT_EQ(line.Screen().Bells(), 1);
  EXPECT_FALSE(line.Screen().Contains("second"));
  line.Send("key");
  char got[3];
  ASSERT_EQ(read(fds[1], got, 3), 3);
  EXPECT_EQ(std::string(got, 3), "key");
  close(fds[1]);
  EXPECT_TRUE(line.WaitFor([&] { return line.Closed(); }, 2000));
  close(fds[0]);
}

TEST(LineScreenTest, ClearSplitAcrossReadsStillHomes) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  LineScreen line(fds[0]);
  for (std::string piece : {std::string("x\r\n\r\n\x1b["), std::string("2"), std::string("JZ")}) {
    ASSERT_EQ(write(fds[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
    line.Pump(30);
  }
  ASSERT_TRUE(line.WaitForText("Z"));
  EXPECT_EQ(line.Screen().Byte(1, 1), 'Z');
  close(fds[1]);
  close(fds[0]);
}

// A VT terminal in code page 437 leaves the cursor where it was on a clear.
TEST(LineScreenTest, AVtTerminalDoesNotHomeOnClear) {
  TerminalScreen vt(80, 25, Charset::kCp437Vt);
  vt.Feed("abc\x1b[2J\xdbZ");
  EXPECT_EQ(vt.Byte(4, 1), 0xDB);
  EXPECT_EQ(vt.Byte(5, 1), 'Z');
  EXPECT_EQ(vt.Byte(1, 1), ' ');
}

// Asked where its cursor is after a two-byte UTF-8 character at the start of a line, a UTF-8
// terminal has moved one column and a code page 437 terminal two; a silent one says nothing.
TEST(LineScreenTest, TheTerminalAnswersACursorPositionRequest) {
  const std::string probe = "\r\xc3\xa9\x1b[6n";
  for (const auto& [charset, answering, answer] :
       {std::tuple{Charset::kUtf8, true, "\x1b[1;2R"},
        std::tuple{Charset::kCp437Bbs, true, "\x1b[1;3R"},
        std::tuple{Charset::kCp437Vt, true, "\x1b[1;3R"}, std::tuple{Charset::kUtf8, false, ""}}) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    LineScreen line(fds[0], charset);
    line.SetAnswering(answering);
    ASSERT_EQ(write(fds[1], probe.data(), probe.size()), static_cast<ssize_t>(probe.size()));
    line.Pump(50);
    char got[32];
    const ssize_t n = read(fds[1], got, sizeof got);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), answer);
    close(fds[1]);
    close(fds[0]);
  }
}

}  // namespace
}  // namespace e2e

/*
 * Checks which reports reach the log and which are kept from a caller, using real sockets, pipes
 * and pseudo-terminals so that the same-file rule meets the kernel's own answers. The rule itself
 * is asked directly with pairs of descriptors; the log is tested by sending reports in at one end
 * of a pair and reading the other. Tests that depend on standard input and output swap them for a
 * scope, and the swap is declared after the pairs it uses, so the streams are restored before
 * those pairs close.
 */
#include "platform/linux_error_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/text_console.h"
#include "platform/video_memory.h"

namespace platform {
namespace {

// Two descriptors, closed with the pair.
struct Pair {
  // -1 means not open, and the destructor skips it. A pair whose system call failed therefore
  // stays at -1 on both sides.
  int a = -1, b = -1;
  Pair() = default;
  // The source is left at -1, so each descriptor is closed once, by the pair that holds it last.
  Pair(Pair&& other) noexcept : a(std::exchange(other.a, -1)), b(std::exchange(other.b, -1)) {}
  Pair& operator=(Pair&&) = delete;
  static Pair Socket() {
    Pair p;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) p.Take(fds);
    return p;
  }
  static Pair Pipe() {
    Pair p;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) p.Take(fds);
    return p;
  }
  // Side a is the master, where a test reads what was written to the terminal; side b is the
  // terminal itself, the one a door would have. openpty takes no close-on-exec flag, so it is set
  // on both sides afterwards.
  static Pair Terminal() {
    Pair p;
    if (::openpty(&p.a, &p.b, nullptr, nullptr, nullptr) == 0) {
      ::fcntl(p.a, F_SETFD, FD_CLOEXEC);
      ::fcntl(p.b, F_SETFD, FD_CLOEXEC);
    }
    return p;
  }
  void Take(const int fds[2]) {
    a = fds[0];
    b = fds[1];
  }
  ~Pair() {
    if (a >= 0) ::close(a);
    if (b >= 0) ::close(b);
  }
};

// Standard input and output replaced for the test's life, as a BBS hands them to a door.
class StandardStreams {
 public:
  // The copies are made in the initialiser list, before the body replaces 0 and 1; taken later
  // they would save the test's descriptors instead of the real ones.
  StandardStreams(int in, int out) : savedIn_(::dup(0)), savedOut_(::dup(1)) {
    ::dup2(in, 0);
    ::dup2(out, 1);
  }
  ~StandardStreams() {
    ::dup2(savedIn_, 0);
    ::dup2(savedOut_, 1);
    ::close(savedIn_);
    ::close(savedOut_);
  }

 private:
  int savedIn_, savedOut_;
};

// The zero timeout makes this return at once with whatever has arrived, so an empty result means
// nothing was written and a test for silence cannot hang. A hang-up without data ends the loop
// too.
std::string ReadAvailable(int fd) {
  std::string text;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

TEST(IsCallersLineTest, TheLineInUseBySameFileNotByNumber) {
  Pair socket = Pair::Socket(), other = Pair::Socket(), pipe = Pair::Pipe(), pty = Pair::Terminal();
  const int socketCopy = ::dup(socket.a);
  // Opening the terminal by name gives a separate open file, unlike dup, so this case needs the
  // comparison by device. O_NOCTTY keeps it from becoming the test's controlling terminal.
  const int ptyAgain = ::open(::ttyname(pty.b), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(ptyAgain, 0);
  struct Case {
    const char* what;
    int err, line;
    bool callers;
  };
  for (const Case& c : {
           Case{"a copy of the line's socket", socketCopy, socket.a, true},
           Case{"the socket's other end", socket.b, socket.a, false},
           Case{"another socket", other.a, socket.a, false},
           Case{"a pipe", pipe.b, socket.a, false},
           Case{"the line's terminal opened again", ptyAgain, pty.b, true},
       }) {
    // The caller is said not to be at a terminal, so only the line's descriptor can make the
    // answer true.
    EXPECT_EQ(IsCallersLine(c.err, CallersLine{c.line, false}), c.callers) << c.what;
  }
  ::close(socketCopy);
  ::close(ptyAgain);
}

TEST(IsCallersLineTest, BeforeALineTheStandardStreamsOfASocketOrTerminal) {
  Pair socket = Pair::Socket(), pty = Pair::Terminal(), pipe = Pair::Pipe(), log = Pair::Pipe();
  // No line in use and no verdict about the terminal: the state at start-up, in which standard
  // input and output are all there is to go by.
  const CallersLine unknown;
  {
    StandardStreams inetd(socket.a, socket.a);
    EXPECT_TRUE(IsCallersLine(socket.a, unknown)) << "standard error on the caller's socket";
    EXPECT_FALSE(IsCallersLine(log.b, unknown)) << "standard error into a log";
    // From here a line is in use. The same socket is still on standard input, but it now counts
    // only if the line reads descriptor 0.
    EXPECT_FALSE(IsCallersLine(socket.a, CallersLine{5, false})) << "the line is elsewhere";
    EXPECT_TRUE(IsCallersLine(socket.a, CallersLine{0, false})) << "the line is standard input";
  }
  {
    StandardStreams ptyDoor(pty.b, pty.b);
    EXPECT_TRUE(IsCallersLine(pty.b, unknown));
    EXPECT_FALSE(IsCallersLine(log.b, unknown));
  }
  {
    // A pipe on standard input is no caller: standard error there is a log.
    StandardStreams piped(pipe.a, log.b);
    // Standard output and standard error are the same pipe here, and the answer is still no,
    // because standard input is neither a socket nor a terminal.
    EXPECT_FALSE(IsCallersLine(log.b, unknown));
  }
}

// Once the run knows who is at its terminal, that decides for a terminal on standard error.
TEST(IsCallersLineTest, WhoIsAtTheTerminalDecidesForIt) {
  Pair pty = Pair::Terminal(), other = Pair::Terminal(), log = Pair::Pipe();
  StandardStreams ptyDoor(pty.b, pty.b);
  const int ptyAgain = ::open(::ttyname(pty.b), O_RDWR | O_NOCTTY | O_CLOEXEC);
  struct Case {
    const char* what;
    int err;
    bool atTerminal;
    bool callers;
  };
  for (const Case& c : {
           Case{"the caller at the door's terminal", pty.b, true, true},
           Case{"the same terminal opened again", ptyAgain, true, true},
           Case{"the sysop at it: a serial line elsewhere, or a local game", pty.b, false, false},
           Case{"a terminal that is none of the door's", other.b, true, false},
           Case{"a log", log.b, true, false},
       }) {
    // With -1 no line is in use, so the verdict decides. In the third case standard error is the
    // same terminal as standard input, which would count as the caller's without a verdict; false
    // overrides that.
    EXPECT_EQ(IsCallersLine(c.err, CallersLine{-1, c.atTerminal}), c.callers) << c.what;
  }
  ::close(ptyAgain);
}

TEST(LogSafeTest, NothingFromAFileCanActOnATerminal) {
  struct Case {
    std::string text, safe;
  };
  for (const Case& c : {
           Case{"No USER file /bbs/node1/DOOR32.SYS", "No USER file /bbs/node1/DOOR32.SYS"},
           Case{"a\x1b[2Jb\r\nc\x7f", "a?[2Jb??c?"},
           Case{"caf\xc3\xa9 \xe2\x94\x80", "caf\xc3\xa9 \xe2\x94\x80"},  // UTF-8 names stay
           Case{"\x9b"
                "31m",
                "?31m"},  // a raw C1 CSI
           Case{"\xc2\x9b"
                "31m",
                "??31m"},                // C1 in UTF-8
           Case{"\xc3", "?"},            // cut short
           Case{"\xe0\x80\xaf", "???"},  // overlong
       }) {
    EXPECT_EQ(LogSafe(c.text), c.safe);
  }
}

class LinuxErrorLogTest : public testing::Test {
 protected:
  // The console is built from the video memory and the speaker, so both must be declared before
  // it.
  VideoMemory video;
  class Silent : public Speaker {
    void Sound(int) override {}
    void NoSound() override {}
  } speaker;
  TextConsole console{video, speaker};
};

TEST_F(LinuxErrorLogTest, EachReportIsOneLineOnStandardError) {
  Pair log = Pair::Pipe();
  LinuxTerminal headless(video, console, false, -1);
  // No line has been chosen yet, but a pipe is neither a socket nor a terminal, so the reports go
  // out without waiting.
  LinuxErrorLog errors(headless, log.b);
  errors.Report("TAVDOR: No Config file ...\"TAVDOR.CFG\"... Execution Halted");
  // The line break inside the text becomes "?", which keeps one report on one line; the only real
  // line break is the one the log adds.
  errors.Report("second\nline");
  EXPECT_EQ(ReadAvailable(log.a),
            "TAVDOR: No Config file ...\"TAVDOR.CFG\"... Execution Halted\nsecond?line\n");
}

TEST_F(LinuxErrorLogTest, NothingGoesToTheCallersLine) {
  Pair line = Pair::Socket();
  LinuxTerminal headless(video, console, false, -1);
  LinuxErrorLog errors(headless, line.a);
  // Named before the report: while no line is chosen a report for a socket waits, and the empty
  // read below would then prove nothing about the caller's line.
  errors.LineInUse(line.a);
  errors.Report("TAVDOR: Unable to Load \"ANSI.EMU\"...");
  EXPECT_EQ(ReadAvailable(line.b), "");
}

// The sysop's terminal while the door draws on it: the report comes after the last screen.
TEST_F(LinuxErrorLogTest, AReportForTheSysopsTerminalWaitsUntilItIsGivenBack) {
  Pair pty = Pair::Terminal(), line = Pair::Socket();
  // The terminal gets its own copy of the descriptor, since the pair closes pty.b itself.
  LinuxTerminal terminal(video, console, false, ::dup(pty.b));
  LinuxErrorLog errors(terminal, pty.b);
  // The caller is on an unrelated socket, so the report is held because of the drawing and not
  // because the terminal is the caller's.
  errors.LineInUse(line.a);
  errors.Report("TAVDOR: the rankings file cannot be written");
  EXPECT_EQ(ReadAvailable(pty.a), "");
  errors.TerminalClosed();
  // Only the text is searched for, because a terminal may turn the line feed into CR LF on its way
  // to the master side.
  EXPECT_NE(ReadAvailable(pty.a).find("TAVDOR: the rankings file cannot be written"),
            std::string::npos);
}

// A reason to end at start-up answers a sysop at a console too: it goes to a terminal that
// may be the caller's, never to the caller's socket; other reports keep off both.
TEST_F(LinuxErrorLogTest, AStartUpFailureGoesToAnyTerminalButNotTheCallersSocket) {
  struct Case {
    const char* what;
    bool socketLine;  // the caller's line is a socket on the error descriptor
    bool callerAtTerminal;
    bool failureWritten;
    bool reportWritten;
  };
  for (const Case& c : {
           Case{"a terminal that is the caller's", false, true, true, false},
           Case{"a terminal that is the sysop's", false, false, true, true},
           Case{"the caller's socket", true, false, false, false},
       }) {
    SCOPED_TRACE(c.what);
    Pair pty = Pair::Terminal(), line = Pair::Socket();
    StandardStreams door(pty.b, pty.b);  // the door runs on the terminal
    LinuxTerminal headless(video, console, false, -1);
    const int err = c.socketLine ? line.a : pty.b;
    LinuxErrorLog errors(headless, err);
    // In the terminal cases no line is in use (-1), so the verdict on the next line alone tells
    // whose terminal it is.
    errors.LineInUse(c.socketLine ? line.a : -1);
    errors.CallerAtTerminal(c.callerAtTerminal);
    errors.ReportStartFailure("TAVDOR: No USER file door.sys ... Execution Halted");
    errors.Report("TAVDOR: the game could not be recorded");
    const std::string written = ReadAvailable(c.socketLine ? line.b : pty.a);
    // Each phrase occurs in just one of the two messages, so the failure and the ordinary report
    // are judged separately from the same output.
    EXPECT_EQ(written.find("No USER file") != std::string::npos, c.failureWritten) << written;
    EXPECT_EQ(written.find("recorded") != std::string::npos, c.reportWritten) << written;
  }
}

}  // namespace
}  // namespace platform

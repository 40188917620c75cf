/*
 * Drives host lines from the peer's side: a test writes raw bytes to the far descriptor and checks
 * what the line hands over, then sends through the line and reads the wire. Input goes through
 * Received, which polls once and empties the line; output needs a Flush before Drain can see a
 * small batch, because Send only collects. The peers are socket pairs, a loopback TCP connection,
 * a pseudo-terminal behind a COMn link, and descriptors 0 and 1 swapped for the test. The hang-up
 * flag outlives a line, so the socket and terminal fixtures clear it for the next test.
 */
#include "platform/host_line_fd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/hangup.h"
#include "platform/linux_serial.h"
#include "platform/temp_folder.h"

namespace platform {
namespace {

// Everything the peer can read now, without waiting.
std::string Drain(int fd) {
  std::string got;
  char buffer[65536];
  for (;;) {
    // MSG_DONTWAIT holds for this call alone and leaves the descriptor's flags as they were. End
    // of file and an empty socket both end the loop with what was collected so far.
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) {
      // Not a socket: fall back to a non-blocking read.
      if (n < 0 && errno == ENOTSOCK) {
        // A pty master lands here, since recv refuses it. The old flags go back straight after the
        // read, so a later read on this descriptor blocks as before.
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        const ssize_t r = ::read(fd, buffer, sizeof buffer);
        ::fcntl(fd, F_SETFL, flags);
        if (r > 0) {
          got.append(buffer, static_cast<size_t>(r));
          continue;
        }
      }
      return got;
    }
    got.append(buffer, static_cast<size_t>(n));
  }
}

// One poll only: bytes still on their way over TCP or a pty may be missed, so tests on those call
// this in a bounded loop.
std::string Received(HostLine& line) {
  line.Poll();
  std::string got;
  uint8_t b;
  while (line.NextByte(b)) got.push_back(static_cast<char>(b));
  return got;
}

// The view carries its length, so zero bytes inside a std::string are written too. A failed
// assertion returns from this helper only; the calling test runs on.
void WriteAll(int fd, std::string_view bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// The options leave `owned` false, so the fixture, not the line, closes `door`. A test that closes
// `caller` itself must set it to -1, or the destructor would close that number a second time.
class SocketLineTest : public ::testing::Test {
 protected:
  SocketLineTest() {
    ClearHangupForTest();
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door = fds[0];
    caller = fds[1];
  }
  ~SocketLineTest() override {
    ::close(door);
    if (caller >= 0) ::close(caller);
    ClearHangupForTest();
  }
  DescriptorLine MakeLine() { return DescriptorLine(DescriptorLineOptions{door, door}); }
  int door = -1, caller = -1;
};

TEST_F(SocketLineTest, KeysArriveAndOutputLeavesInBatches) {
  DescriptorLine line(DescriptorLineOptions{door, door});
  WriteAll(caller, "B\x1b[C");
  EXPECT_EQ(Received(line), "B\x1b[C");
  EXPECT_FALSE(line.Lost());

  std::string screen;
  // 3000 bytes stay below kBatch (4096), so nothing is written until the Flush.
  for (int i = 0; i < 3000; ++i) screen.push_back(static_cast<char>('a' + i % 26));
  for (char c : screen) line.Send(static_cast<uint8_t>(c));
  EXPECT_EQ(line.stats().writes, 0) << "nothing leaves before the program waits";
  line.Flush();
  EXPECT_EQ(line.stats().writes, 1);
  EXPECT_EQ(Drain(caller), screen);

  // 10000 bytes are 4096 + 4096 + 1808: two writes as the batches fill and one from the Flush, on
  // top of the single write before.
  for (int i = 0; i < 10000; ++i) line.Send('x');
  line.Flush();
  EXPECT_EQ(line.stats().writes, 1 + 3) << "two full batches, then the rest";
  EXPECT_EQ(Drain(caller), std::string(10000, 'x'));
}

TEST_F(SocketLineTest, TheCallersEndOfFileDropsTheCarrierForGood) {
  DescriptorLine line(DescriptorLineOptions{door, door});
  EXPECT_TRUE(line.Modem().dcd);
  EXPECT_EQ(line.Interest().in.fd, door);
  WriteAll(caller, "q");
  ::close(caller);
  caller = -1;
  // The key sent before the close must still arrive. This poll reads it, and only the next one
  // meets the end of file and raises the flag.
  EXPECT_EQ(Received(line), "q");
  EXPECT_FALSE(HangupSignalled());
  line.Poll();
  EXPECT_FALSE(line.Modem().dcd);
  EXPECT_TRUE(HangupSignalled()) << "the program's pauses must hear of it";
  EXPECT_EQ(line.Interest().in.fd, -1) << "an idle wait must not wake on the dead line";
  const long reads = line.stats().reads;
  for (int i = 0; i < 200; ++i) {
    line.Flush();
    line.Poll();
  }
  EXPECT_EQ(line.stats().reads, reads) << "end of file is never read again";
  EXPECT_TRUE(line.ReadyToSend()) << "output after the hang-up must not stall";
  line.Send('x');
}

TEST_F(SocketLineTest, HangupSignalDropsTheCarrier) {
  DescriptorLine line(DescriptorLineOptions{door, door});
  // The peer is still connected and nothing polls, so the flag alone has to bring DCD down when
  // Modem is asked.
  SignalHangup();
  EXPECT_FALSE(line.Modem().dcd);
}

TEST_F(SocketLineTest, ASlowCallerHoldsTheTransmitterAndMemoryStaysBounded) {
  int small = 4096;
  ::setsockopt(door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  ::setsockopt(caller, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  DescriptorLine line(DescriptorLineOptions{door, door});
  long queued = 0;
  // With small kernel buffers and nobody reading, unwritten output piles up in the line until it
  // reaches kHighWater and ReadyToSend turns false. The count limit ends the loop if that never
  // happens.
  while (line.ReadyToSend() && queued < 10'000'000) {
    line.Send('z');
    ++queued;
  }
  ASSERT_LT(queued, 10'000'000) << "the transmitter never held";
  std::string got = Drain(caller);
  line.Poll();  // room again: the next poll writes
  EXPECT_TRUE(line.ReadyToSend());
  // One thread plays both ends, so flushing and draining must alternate: each drain makes the room
  // the next flush needs. The final count shows that no byte was lost while the line held back.
  for (int i = 0; i < 100 && static_cast<long>(got.size()) < queued; ++i) {
    line.Flush();
    got += Drain(caller);
  }
  EXPECT_EQ(static_cast<long>(got.size()), queued);
}

// What the caller typed before a purge is gone, whether the line had read it or it still
// waited in the kernel; what comes after is kept.
TEST_F(SocketLineTest, APurgeDropsEverythingReceivedBeforeIt) {
  DescriptorLine line(DescriptorLineOptions{door, door});
  WriteAll(caller, "held");
  line.Poll();  // read: the line holds it for the UART
  WriteAll(caller, "\rstill in the kernel");
  line.Purge();
  WriteAll(caller, "after");
  EXPECT_EQ(Received(line), "after");
  EXPECT_FALSE(line.Lost());
}

// The idle wait asks only for what the line can take: with its room full it leaves a flood in
// the kernel, yet still hears of a hang-up.
TEST_F(SocketLineTest, AFullLineWaitsForRoomButNotForAHangUp) {
  DescriptorLine line(DescriptorLineOptions{door, door});
  // 5096 bytes against room for 4096: one read fills the line and leaves at least 1000 in the
  // kernel.
  const std::string flood(DescriptorLine::kInputAhead + 1000, 'f');
  WriteAll(caller, flood);
  line.Ready(POLLIN, 0);
  EXPECT_EQ(line.Interest().in.events & POLLIN, 0) << "no room: no wake for input";
  // POLLRDHUP reports the peer's leaving without POLLIN, which would wake the wait at once for the
  // bytes left in the kernel.
  EXPECT_NE(line.Interest().in.events & POLLRDHUP, 0);
  ::close(caller);
  caller = -1;
  line.Ready(POLLIN | POLLRDHUP, 0);
  EXPECT_TRUE(line.Lost());
  EXPECT_EQ(line.Interest().in.fd, -1);
}

TEST_F(SocketLineTest, AResetConnectionDropsTheCarrierWhenWriting) {
  DescriptorLine line(DescriptorLineOptions{door, door});
  ::close(caller);
  caller = -1;
  // No poll follows the close, so it is the output that runs into the missing peer.
  line.Send('a');
  line.Flush();
  EXPECT_FALSE(line.Modem().dcd);
}

TEST(TcpLine, SpeaksTelnet) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The port stays zero, so the system picks a free one; getsockname then fills it in for the
  // connect below.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t size = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  ASSERT_EQ(::listen(listener, 1), 0);
  const int caller = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int door = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(door, 0);
  {
    std::unique_ptr<HostLine> line = BindHostLine(1, door, ".");
    ASSERT_NE(line, nullptr);
    // A telnet command (IAC DO ECHO), the key Y, CR LF and a doubled 0xFF. The line must swallow
    // the command, drop the LF after the CR and make one 0xFF of the pair.
    WriteAll(caller, "\xff\xfd\x01Y\r\n\xff\xff");
    std::string got;
    for (int i = 0; i < 1000 && got.size() < 3; ++i) got += Received(*line);
    EXPECT_EQ(got, "Y\r\xff");
    for (uint8_t b : {0x41, 0xFF, 0x42}) line->Send(b);
    line->Flush();
    std::string wire;
    for (int i = 0; i < 1000 && wire.size() < 4; ++i) wire += Drain(caller);
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(wire,
              "A\xff\xff"
              "B");
  }
  ::close(caller);
  ::close(listener);
}

// The door as the telnet server of the call: its offer leaves as the line opens, the client's
// answers are taken (and answered where they ask) while the keys come through, and what the
// client told is there for the door; a client that leaves settles everything.
TEST(TcpLine, AsTheTelnetServerItNegotiates) {
  using namespace std::string_literals;
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);  // -T on a relay's socket pair
  DescriptorLineOptions options;
  // outFd stays at -1, yet the offer is expected back on this same socket.
  options.inFd = fds[0];
  options.telnetServer = true;
  std::string wire;
  {
    DescriptorLine line(options);
    // Neither Poll nor Flush has run, so the offer must have left while the line was being
    // constructed.
    wire = Drain(fds[1]);
    EXPECT_EQ(
        wire,
        "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03\xff\xfb\x00\xff\xfd\x00\xff\xfd\x18\xff\xfd\x1f"s);
    EXPECT_FALSE(line.Terminal().settled);
    // The client agrees to all of it and tells its type and window, with keys between.
    WriteAll(fds[1],
             "\xff\xfd\x01\xff\xfd\x03\xff\xfb\x03\xff\xfd\x00\xff\xfb\x00"
             "\xff\xfb\x18y\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"s);
    EXPECT_EQ(Received(line), "y");
    EXPECT_EQ(Drain(fds[1]), "\xff\xfa\x18\x01\xff\xf0") << "the type asked for, nothing else";
    EXPECT_FALSE(line.Terminal().settled) << "the type is still to come";
    WriteAll(fds[1], "\xff\xfa\x18\x00VT100\xff\xf0n"s);
    EXPECT_EQ(Received(line), "n");
    // The window came as 00 50 00 18, two 16-bit numbers with the high byte first: 80 columns by
    // 24 rows. It arrived before the type, and only the type settled the terminal.
    EXPECT_EQ(line.Terminal(), (CallerTerminal{true, "VT100", 80, 24}));
    line.Send(0xFF);
    line.Flush();
    EXPECT_EQ(Drain(fds[1]), "\xff\xff");
  }
  {
    DescriptorLine line(options);
    Drain(fds[1]);
    ::close(fds[1]);
    Received(line);
    EXPECT_TRUE(line.Terminal().settled) << "nobody is left to answer";
  }
  ::close(fds[0]);
  ClearHangupForTest();
}

TEST(UnixSocketLine, IsNotTelnet) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  {
    std::unique_ptr<HostLine> line = BindHostLine(2, fds[0], ".");
    ASSERT_NE(line, nullptr);
    // The same kind of bytes as in the TCP test, but here they must pass untouched, including the
    // LF after the CR.
    WriteAll(fds[1], "\xff\xfd\x01\r\n");
    EXPECT_EQ(Received(*line), "\xff\xfd\x01\r\n");
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

// A pseudo-terminal named by a COMn link, as a BBS running the door on a pty or a serial
// adapter would give it.
class PtyLineTest : public ::testing::Test {
 protected:
  PtyLineTest() {
    char name[256];
    EXPECT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    slaveName = name;
  }
  ~PtyLineTest() override {
    ClearHangupForTest();
    if (master >= 0) ::close(master);
    ::close(slave);
  }
  void Link(const std::string& name, const std::string& target) {
    std::filesystem::create_symlink(target, folder / name);
  }
  int master = -1, slave = -1;
  std::string slaveName;
  TempFolder scratch;
  // Initialised from `scratch`, so it must stay declared after it.
  std::filesystem::path folder = scratch.Path();
};

TEST_F(PtyLineTest, ALinkedTerminalIsRawWhileInUseAndRestoredAfter) {
  Link("com1", slaveName);  // found whatever its letter case
  termios before;
  ASSERT_EQ(::tcgetattr(slave, &before), 0);
  // If echo were already off, the checks below would prove neither the raw mode nor the restoring.
  ASSERT_TRUE(before.c_lflag & ECHO);
  {
    std::unique_ptr<HostLine> line = BindHostLine(1, std::nullopt, folder.string());
    ASSERT_NE(line, nullptr);
    termios during;
    ::tcgetattr(slave, &during);
    EXPECT_FALSE(during.c_lflag & (ECHO | ICANON));
    WriteAll(master, "ab");
    std::string got;
    for (int i = 0; i < 1000 && got.size() < 2; ++i) got += Received(*line);
    EXPECT_EQ(got, "ab") << "single keys, no line editing";
    EXPECT_EQ(Drain(master), "") << "no echo";
    EXPECT_TRUE(line->Modem().dcd) << "a pty has no DCD: the carrier holds while the peer is there";
    // With output processing on, the terminal would turn this into CR LF.
    line->Send('\n');
    line->Flush();
    EXPECT_EQ(Drain(master), "\n") << "no output processing";
  }
  termios after;
  ::tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST_F(PtyLineTest, ClosingTheMasterDropsTheCarrier) {
  Link("COM2", slaveName);
  std::unique_ptr<HostLine> line = BindHostLine(2, std::nullopt, folder.string());
  ASSERT_NE(line, nullptr);
  ::close(master);
  master = -1;
  line->Poll();
  EXPECT_FALSE(line->Modem().dcd);
}

TEST_F(PtyLineTest, ALinkToSomethingThatIsNoTerminalBindsNothing) {
  Link("COM3", "/etc/hostname");
  EXPECT_EQ(BindHostLine(3, std::nullopt, folder.string()), nullptr);
}

// Standard input as the line: a COMn link to /dev/stdin, or a socket on standard input.
class StandardInputTest : public ::testing::Test {
 protected:
  StandardInputTest() {
    savedIn = ::dup(0);
    savedOut = ::dup(1);
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  }
  // Descriptors 0 and 1 belong to the whole test process, so they are put back from the saved
  // copies before those are closed.
  ~StandardInputTest() override {
    ::dup2(savedIn, 0);
    ::dup2(savedOut, 1);
    ::close(savedIn);
    ::close(savedOut);
    ::close(fds[0]);
    ::close(fds[1]);
  }
  int savedIn, savedOut;
  int fds[2];
  TempFolder scratch;
  std::filesystem::path folder = scratch.Path();
};

TEST_F(StandardInputTest, ASocketOnStandardInputIsTheLine) {
  ::dup2(fds[0], 0);
  std::unique_ptr<HostLine> line = BindHostLine(1, std::nullopt, folder.string());
  ASSERT_NE(line, nullptr);
  WriteAll(fds[1], "k");
  EXPECT_EQ(Received(*line), "k");
  line->Send('o');
  line->Flush();
  EXPECT_EQ(Drain(fds[1]), "o") << "written back on the socket";
}

// Pipes are neither terminals nor sockets, so without the link standard input and output would not
// be chosen.
TEST_F(StandardInputTest, ALinkToStdinReadsZeroAndWritesOne) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  ::dup2(in[0], 0);
  ::dup2(out[1], 1);
  std::filesystem::create_symlink("/dev/stdin", folder / "COM4");
  {
    std::unique_ptr<HostLine> line = BindHostLine(4, std::nullopt, folder.string());
    ASSERT_NE(line, nullptr);
    WriteAll(in[1], "z");
    EXPECT_EQ(Received(*line), "z");
    line->Send('w');
    line->Flush();
    char c = 0;
    EXPECT_EQ(::read(out[0], &c, 1), 1);
    EXPECT_EQ(c, 'w');
  }
  // O_NONBLOCK belongs to the open file, which other descriptors and processes may share, so it
  // must be gone once the line is.
  EXPECT_EQ(::fcntl(0, F_GETFL) & O_NONBLOCK, 0) << "the shared descriptor keeps its flags";
  for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
}

// A DOOR32.SYS handle that is no open descriptor, and handle 0, mean standard input and
// output, even when a COMn link or /dev/ttyS would have given another line.
TEST_F(StandardInputTest, AHandleThatIsNotOpenIsStandardInputAndOutput) {
  ::dup2(fds[0], 0);
  // This link binds nothing by itself, as the last check confirms, so getting a line in the loop
  // shows that the handle took precedence.
  std::filesystem::create_symlink("/etc/hostname", folder / "COM3");
  for (int handle : {-1, 0, 999}) {
    SCOPED_TRACE(handle);
    std::unique_ptr<HostLine> line = BindHostLine(3, handle, folder.string());
    ASSERT_NE(line, nullptr);
    WriteAll(fds[1], "h");
    EXPECT_EQ(Received(*line), "h");
  }
  EXPECT_EQ(BindHostLine(3, std::nullopt, folder.string()), nullptr)
      << "the link, without a handle";
}

}  // namespace
}  // namespace platform

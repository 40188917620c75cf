// The driver on the real platform's serial hardware, its line a socket as a BBS hands it over.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "comm/serial_port.h"
#include "platform/hangup.h"
#include "platform/host_line_fd.h"
#include "platform/linux_serial.h"

namespace {

class RecordingWaits : public platform::WaitRegistry {
 public:
  std::vector<platform::WaitSource*> sources;
  std::vector<int> lines;
  void Add(platform::WaitSource* source) override { sources.push_back(source); }
  void Remove(platform::WaitSource* source) override { std::erase(sources, source); }
  void UseLine(int fd) override { lines.push_back(fd); }
  void WaitForLine() override { ++lineWaits; }
  int lineWaits = 0;
  // What the real platform does before each wait blocks.
  void BeforeWait() {
    for (platform::WaitSource* source : sources) source->Flush();
  }
};

std::string Drain(int fd) {
  std::string got;
  char buffer[65536];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) got.append(buffer, n);
  return got;
}

class SerialLineTest : public ::testing::Test {
 protected:
  SerialLineTest() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door = fds[0];
    caller = fds[1];
    hardware = platform::MakeLinuxSerialHardware(waits);
    hardware->UseDescriptor(2, door);
    port = std::make_unique<SerialPort>(*hardware, chain);
  }
  ~SerialLineTest() override {
    platform::ClearHangupForTest();
    port.reset();
    hardware.reset();
    ::close(door);
    if (caller >= 0) ::close(caller);
  }
  void Say(std::string_view bytes) { ::send(caller, bytes.data(), bytes.size(), 0); }

  RecordingWaits waits;
  platform::ExitChain chain;
  std::unique_ptr<platform::LinuxSerialHardware> hardware;
  std::unique_ptr<SerialPort> port;
  int door = -1, caller = -1;
};

TEST_F(SerialLineTest, TheHandedOverDescriptorIsCom2sLine) {
  ASSERT_EQ(port->Open(2), 0);
  EXPECT_EQ(waits.lines, (std::vector<int>{door}));
  ASSERT_EQ(waits.sources.size(), 1u);
  EXPECT_EQ(waits.sources[0]->Interest().in.fd, door);
  EXPECT_TRUE(port->Carrier());

  // A busy program that never waits still takes the caller's keys in as it looks at the
  // carrier, if not at every look.
  Say("B");
  for (int i = 0; i < 64 && !port->DataWaiting(); ++i) EXPECT_TRUE(port->Carrier());
  ASSERT_TRUE(port->DataWaiting());
  EXPECT_EQ(port->ReadByte(), 'B');

  Say("Q");
  waits.BeforeWait();  // keys that come while the program waits are taken in then
  EXPECT_TRUE(port->DataWaiting());
}

TEST_F(SerialLineTest, AScreenLeavesInAFewWrites) {
  ASSERT_EQ(port->Open(2), 0);
  port->CtsFlowOn();
  std::string screen;
  for (int i = 0; i < 6000; ++i) screen.push_back(static_cast<char>(i % 251));
  for (char c : screen) port->SendByte(static_cast<uint8_t>(c));
  waits.BeforeWait();
  EXPECT_EQ(Drain(caller), screen);
}

// What the driver transmits while the program draws goes to the host line in one piece and
// leaves in one write when the program waits, however many batches the screen would fill; a
// telnet line doubles every FFh on the way.
TEST_F(SerialLineTest, AScreenLargerThanABatchLeavesInOneWrite) {
  ASSERT_EQ(port->Open(2), 0);
  port->CtsFlowOn();
  std::string screen;
  for (int i = 0; i < 3 * static_cast<int>(platform::DescriptorLine::kBatch); ++i) {
    screen.push_back(static_cast<char>(i % 256));
  }
  for (char c : screen) port->SendByte(static_cast<uint8_t>(c));
  auto* line = dynamic_cast<platform::DescriptorLine*>(hardware->Uart(2).Line());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->stats().writes, 1) << "the screen went out before the wait, or in parts";
  waits.BeforeWait();
  EXPECT_EQ(line->stats().writes, 1);
  EXPECT_EQ(Drain(caller), screen);
}

TEST(SerialTelnetLineTest, EveryFfIsDoubledOnTheWay) {
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int caller = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int door = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  ASSERT_GE(door, 0);
  {
    RecordingWaits waits;
    platform::ExitChain chain;
    auto hardware = platform::MakeLinuxSerialHardware(waits);
    hardware->UseDescriptor(1, door);
    SerialPort port(*hardware, chain);
    ASSERT_EQ(port.Open(1), 0);
    std::string screen, wire;
    for (int i = 0; i < 3000; ++i) {
      const char c = static_cast<char>(i % 3 == 0 ? 0xFF : 'a' + i % 26);
      screen.push_back(c);
      wire.push_back(c);
      if (c == static_cast<char>(0xFF)) wire.push_back(c);
    }
    for (char c : screen) port.SendByte(static_cast<uint8_t>(c));
    waits.BeforeWait();
    std::string got;
    for (int i = 0; i < 200 && got.size() < wire.size(); ++i) {
      pollfd p{caller, POLLIN, 0};
      ::poll(&p, 1, 50);
      got += Drain(caller);
    }
    // The door may open with telnet negotiation of its own; the screen is what follows.
    ASSERT_GE(got.size(), wire.size());
    EXPECT_EQ(got.substr(got.size() - wire.size()), wire);
  }
  platform::ClearHangupForTest();
  ::close(door);
  ::close(caller);
}

// The line takes from the socket only what it holds for the ring: the rest stays in the
// kernel, nothing is lost, and memory stays flat.
TEST_F(SerialLineTest, AFloodArrivesWholeAndInOrderAsTheProgramReads) {
  ASSERT_EQ(port->Open(2), 0);
  std::mt19937 random(7);
  std::string flood(200000, '\0');
  for (char& c : flood) c = static_cast<char>(random());
  size_t sent = 0;
  std::string got;
  while (got.size() < flood.size()) {
    const ssize_t n = ::send(caller, flood.data() + sent, flood.size() - sent, MSG_DONTWAIT);
    if (n > 0) sent += static_cast<size_t>(n);
    waits.BeforeWait();
    for (int i = 0; i < 64 && port->DataWaiting(); ++i)
      got.push_back(static_cast<char>(port->ReadByte()));
    ASSERT_TRUE(port->Carrier());
    if (n <= 0 && !port->DataWaiting()) {
      // Nothing moved: the line must still be waiting for input it can take.
      waits.sources[0]->Ready(POLLIN, 0);
    }
  }
  EXPECT_EQ(got, flood);
  Say("k");
  waits.BeforeWait();
  waits.sources[0]->Ready(POLLIN, 0);
  ASSERT_TRUE(port->DataWaiting());
  EXPECT_EQ(port->ReadByte(), 'k');
}

TEST_F(SerialLineTest, AHangUpIsSeenAtTheNextLookAtTheCarrier) {
  ASSERT_EQ(port->Open(2), 0);
  ::close(caller);
  caller = -1;
  EXPECT_FALSE(port->Carrier());
  EXPECT_EQ(waits.sources[0]->Interest().in.fd, -1);
  port->SendByte('x');  // gives up at once
  EXPECT_EQ(port->ReadByte(), 0);
}

TEST_F(SerialLineTest, APortWithNoLineDoesNotAnswer) {
  // COM3: no descriptor, no COM3 link here, standard input no socket, and /dev/ttyS2 is no
  // line a test can count on; skip when the machine has one.
  if (::access("/dev/ttyS2", F_OK) == 0 || ::access("COM3", F_OK) == 0) GTEST_SKIP();
  EXPECT_EQ(port->Open(3), 2);
  EXPECT_TRUE(waits.lines.empty());
}

}  // namespace

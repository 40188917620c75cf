/*
 * Puts pseudo-terminals and sockets in place of the process's standard input and output and checks
 * which lines then count as its own terminals. The fixture provides two pseudo-terminals, one to
 * install and one to stay foreign, and a socket pair as a stream that is no terminal. Each test
 * installs its streams with dup2 before asking, because the answers depend on descriptors 0 and 1
 * at that moment.
 */
#include "platform/own_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

// The test's standard input and output replaced for a while, put back afterwards.
class OwnTerminalTest : public ::testing::Test {
 protected:
  // Copies taken before any test calls dup2, which closes the descriptor it replaces; the
  // destructor restores the streams from them.
  OwnTerminalTest() : savedIn_(::dup(0)), savedOut_(::dup(1)) {
    char name[256];
    EXPECT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    slaveName = name;
    char other[256];
    EXPECT_EQ(::openpty(&otherMaster, &otherSlave, other, nullptr, nullptr), 0);
    otherName = other;
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  }
  ~OwnTerminalTest() override {
    ::dup2(savedIn_, 0);
    ::dup2(savedOut_, 1);
    for (int fd :
         {savedIn_, savedOut_, master, slave, otherMaster, otherSlave, sockets[0], sockets[1]}) {
      ::close(fd);
    }
  }
  static LineChoice Kind(LineChoice::Kind kind, int fd = -1, const std::string& path = "") {
    return {kind, fd, path};
  }

  int master = -1, slave = -1, otherMaster = -1, otherSlave = -1;
  std::string slaveName, otherName;
  int sockets[2] = {-1, -1};

 private:
  int savedIn_, savedOut_;
};

TEST_F(OwnTerminalTest, TheTerminalOnStandardInputIsOwnUnderAnyName) {
  ::dup2(slave, 0);
  ::dup2(sockets[0], 1);
  // O_NOCTTY keeps this open from making the terminal the controlling one, which would make it own
  // for another reason.
  const int reopened = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(reopened, 0);
  EXPECT_EQ(TerminalDevice(reopened), TerminalDevice(0));
  EXPECT_TRUE(LineOnOwnTerminal(Kind(LineChoice::Kind::kStandardIo)));
  EXPECT_TRUE(LineOnOwnTerminal(Kind(LineChoice::Kind::kHandle, reopened)))
      << "another descriptor of the same terminal";
  EXPECT_TRUE(LineOnOwnTerminal(Kind(LineChoice::Kind::kDevice, -1, slaveName)))
      << "the same terminal by its name";
  EXPECT_FALSE(LineOnOwnTerminal(Kind(LineChoice::Kind::kDevice, -1, otherName)));
  EXPECT_FALSE(LineOnOwnTerminal(Kind(LineChoice::Kind::kHandle, otherSlave)));
  EXPECT_FALSE(LineOnOwnTerminal(Kind(LineChoice::Kind::kHandle, sockets[1])));
  // A character device too, but one that is no terminal, so its number matches none of the
  // program's own.
  EXPECT_FALSE(LineOnOwnTerminal(Kind(LineChoice::Kind::kDevice, -1, "/dev/null")));
  EXPECT_FALSE(LineOnOwnTerminal(Kind(LineChoice::Kind::kNone)));
  ::close(reopened);
}

TEST_F(OwnTerminalTest, TheTerminalOnStandardOutputIsOwnToo) {
  ::dup2(sockets[0], 0);
  ::dup2(slave, 1);
  EXPECT_TRUE(LineOnOwnTerminal(Kind(LineChoice::Kind::kStandardIo)));
  EXPECT_TRUE(LineOnOwnTerminal(Kind(LineChoice::Kind::kDevice, -1, slaveName)));
  EXPECT_FALSE(LineOnOwnTerminal(Kind(LineChoice::Kind::kHandle, otherSlave)));
}

TEST_F(OwnTerminalTest, StandardStreamsWithoutATerminalAreNoneOfIt) {
  ::dup2(sockets[0], 0);
  ::dup2(sockets[0], 1);
  EXPECT_EQ(TerminalDevice(0), std::nullopt);
  EXPECT_FALSE(LineOnOwnTerminal(Kind(LineChoice::Kind::kStandardIo)));
  // The pseudo-terminal is still open and has a name; without a standard stream on it, that is not
  // enough.
  EXPECT_FALSE(LineOnOwnTerminal(Kind(LineChoice::Kind::kDevice, -1, slaveName)));
}

}  // namespace
}  // namespace platform

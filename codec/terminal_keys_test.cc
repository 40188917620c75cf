// The sysop's keys from the terminal, timed on the virtual clock.
#include "codec/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake_platform.h"

namespace platform {
namespace {

struct TerminalKeysTest : ::testing::Test {
  FakeClock clock;
  TerminalKeys keys{[this] { return clock.SteadyMs(); }};
  std::vector<MouseReport> mouse;

  std::string Taken() {
    std::string got(keys.Queue().begin(), keys.Queue().end());
    keys.Queue().clear();
    return got;
  }
};

// The wait counts from the Escape's arrival: a pause during which nobody reads the keyboard
// does not hold it back.
TEST_F(TerminalKeysTest, ALoneEscapeBecomesAKeyFiftyMillisecondsAfterItArrived) {
  keys.Feed("\x1b", mouse);
  EXPECT_EQ(keys.WaitLeftMs(), 50);
  clock.Pause(49);
  keys.Expire();
  EXPECT_EQ(Taken(), "");
  EXPECT_EQ(keys.WaitLeftMs(), 1);
  clock.Pause(1);
  keys.Expire();
  EXPECT_EQ(Taken(), "\x1b");
  EXPECT_EQ(keys.WaitLeftMs(), -1) << "nothing is left waiting";
}

TEST_F(TerminalKeysTest, ASequenceCompletedWithinItsWaitIsOneKey) {
  keys.Feed("\x1bO", mouse);
  clock.Pause(30);
  keys.Feed("S", mouse);  // F4
  clock.Pause(100);
  keys.Expire();
  EXPECT_EQ(Taken(), std::string("\0>", 2));
}

TEST_F(TerminalKeysTest, TheWaitRunsFromTheLatestByte) {
  keys.Feed("\x1b[", mouse);
  clock.Pause(40);
  keys.Feed("1", mouse);
  clock.Pause(40);
  keys.Expire();
  EXPECT_EQ(Taken(), "") << "40 ms after its latest byte the sequence still waits";
  EXPECT_EQ(keys.WaitLeftMs(), 10);
}

TEST_F(TerminalKeysTest, TheQueueStopsAtItsLimit) {
  keys.Feed(std::string(TerminalKeys::kQueueLimit, 'a'), mouse);
  keys.Feed("b", mouse);
  EXPECT_EQ(keys.Queue().size(), TerminalKeys::kQueueLimit);
  EXPECT_EQ(keys.Queue().back(), 'a');
}

}  // namespace
}  // namespace platform

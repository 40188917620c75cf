// The real idle step, with a headless terminal and test wait sources.
#include "platform/linux_waits.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/hangup.h"
#include "platform/text_console.h"
#include "platform/video_memory.h"

namespace platform {
namespace {

class SilentSpeaker : public Speaker {
 public:
  void Sound(int) override {}
  void NoSound() override {}
};

// A line that finds its caller gone while the wait sends its output (a failed write, an end of
// file read on the way), and from then on asks for nothing.
class LineGoneWhileFlushing : public WaitSource {
 public:
  bool Flush() override {
    SignalHangup();
    return false;
  }
  WaitInterest Interest() override { return {}; }
  void Ready(short, short) override {}
};

void Nothing(int) {}

TEST(LinuxWaitsTest, ACallerFoundGoneWhileFlushingEndsTheStepAtOnce) {
  ClearHangupForTest();
  VideoMemory video;
  SilentSpeaker speaker;
  TextConsole console(video, speaker);
  LinuxTerminal terminal(video, console, false, -1);  // headless
  ExitChain chain;
  LinuxWaits waits(terminal, chain);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  waits.UseLine(pipeFds[0]);  // a line is in use: a hang-up unwinds instead of exiting
  LineGoneWhileFlushing line;
  waits.Add(&line);

  // Should the step block, a signal ends it after two seconds and the test fails.
  struct sigaction action {};
  action.sa_handler = Nothing;
  ::sigaction(SIGUSR1, &action, nullptr);
  const pthread_t self = ::pthread_self();
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 200 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) ::pthread_kill(self, SIGUSR1);
  });
  const auto start = std::chrono::steady_clock::now();
  waits.Step();
  done = true;
  watchdog.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_TRUE(HangupSignalled());
  waits.Remove(&line);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  ClearHangupForTest();
}

}  // namespace
}  // namespace platform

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

// A signal that comes as the wait is about to block: the source notes it while the wait asks
// what to watch, after the last look at the flag and before poll().
class SignalJustBeforeThePoll : public WaitSource {
 public:
  bool Flush() override { return false; }
  WaitInterest Interest() override {
    SignalHangup();
    return {};
  }
  void Ready(short, short) override {}
};

void Nothing(int) {}

// One idle step with the source, a line in use and a headless terminal; how long it took, or
// two seconds when it blocked (a signal then ends it).
std::chrono::milliseconds StepWith(WaitSource& source) {
  ClearHangupForTest();
  OpenHangupWake();
  VideoMemory video;
  SilentSpeaker speaker;
  TextConsole console(video, speaker);
  LinuxTerminal terminal(video, console, false, -1);
  ExitChain chain;
  LinuxWaits waits(terminal, chain);
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  waits.UseLine(pipeFds[0]);  // a line is in use: a hang-up unwinds instead of exiting
  waits.Add(&source);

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
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  EXPECT_TRUE(HangupSignalled());
  waits.Remove(&source);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  ClearHangupForTest();
  return took;
}

TEST(LinuxWaitsTest, AHangUpEndsTheStepAtOnce) {
  LineGoneWhileFlushing goneWhileFlushing;
  EXPECT_LT(StepWith(goneWhileFlushing).count(), 1000) << "found gone while the wait flushed";
  SignalJustBeforeThePoll justBeforeThePoll;
  EXPECT_LT(StepWith(justBeforeThePoll).count(), 1000) << "a signal just before poll()";
}

}  // namespace
}  // namespace platform

// The door's waiting loop and the fake idle step's check of it, on the virtual clock: a wait
// asked to block while what ends it is there fails the test, naming the wait; the loop blocks
// only when nothing is there, and tells the idle step the next clock minute or its own due time.
#include "door/door_wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/door.h"
#include "door/scheduled_keys_test_support.h"
#include "platform/fake_platform.h"

namespace {

namespace wait_end = platform::wait_end;

// Keeps what each wait told the idle step, then lets the fake take the step.
class RecordingIdle : public platform::Idle {
 public:
  explicit RecordingIdle(platform::Idle& inner) : inner_(inner) {}
  std::vector<platform::IdleWait> blocks;
  void Block(const platform::IdleWait& wait) override {
    blocks.push_back(wait);
    inner_.Block(wait);
  }
  void Watch(const void* owner, unsigned kind, const char* what,
             std::function<bool()> ready) override {
    inner_.Watch(owner, kind, what, std::move(ready));
  }
  void Unwatch(const void* owner) override { inner_.Unwatch(owner); }

 private:
  platform::Idle& inner_;
};

TEST(FakeIdleCheck, AWaitAskingToBlockWhileItsReasonIsThereFailsNamingIt) {
  struct Case {
    const char* what;
    unsigned endsOn;
    std::function<void(RemoteDoorFixture&)> arrange;
    int64_t dueFromNow;
    const char* named;  // in the failure; nullptr: the step is taken
  } cases[] = {
      {"a key on the local keyboard", wait_end::kKeyboard,
       [](RemoteDoorFixture& f) { f.fake.keyboard.Type("x"); }, -1, "a key on the local keyboard"},
      {"a byte in the receive ring", wait_end::kLine,
       [](RemoteDoorFixture& f) { f.serial.Arrive(1, "x"); }, -1, "a byte in the receive ring"},
      {"the call put out", wait_end::kAbort, [](RemoteDoorFixture& f) { f.door.Aborted = true; },
       -1, "Door.Aborted"},
      {"the sysop's chat request", wait_end::kChat,
       [](RemoteDoorFixture& f) { f.door.ChatRequested = true; }, -1, "a chat request"},
      {"a due time passed", 0, [](RemoteDoorFixture&) {}, 0, "past its due time"},
      {"nothing there", wait_end::kKeyboard | wait_end::kLine | wait_end::kAbort, nullptr, 50,
       nullptr},
      // The chat's own wait goes on while the chat request that opened it stands.
      {"a reason the wait does not end on", wait_end::kKeyboard | wait_end::kLine,
       [](RemoteDoorFixture& f) { f.door.ChatRequested = true; }, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteDoorFixture f;
    if (c.arrange) c.arrange(f);
    platform::IdleWait wait{"the wait under test", c.endsOn, -1};
    if (c.dueFromNow >= 0) wait.dueMs = f.fake.clock.SteadyMs() + c.dueFromNow;
    const int64_t before = f.fake.clock.SteadyMs();
    if (c.named == nullptr) {
      f.platform.idle.Block(wait);
      EXPECT_GT(f.fake.clock.SteadyMs(), before) << "the step passes time";
      continue;
    }
    try {
      f.platform.idle.Block(wait);
      ADD_FAILURE() << "the step was taken";
    } catch (const platform::FakeIdle::BlockedWhileReady& fault) {
      const std::string text = fault.what();
      EXPECT_NE(text.find("the wait under test"), std::string::npos) << text;
      EXPECT_NE(text.find(c.named), std::string::npos) << text;
    }
  }
}

// A remote call at 10:00:15 whose idle steps are recorded.
struct RecordedWaitFixture {
  platform::FakePlatform fake;
  platform::FakeSerial serial;
  RecordingIdle idle{fake.idle};
  platform::Platform platform{fake.video,   fake.console,    fake.keyboard,  fake.clock,
                              fake.speaker, fake.random,     idle,           fake.child,
                              fake.mouse,   serial.hardware, fake.exitChain, fake.system,
                              fake.lines,   fake.errors,     fake.monitor};
  SerialPort port{serial.hardware, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{platform, screen, port};

  RecordedWaitFixture() {
    screen.Reset();
    fake.clock.SetTime(10, 0, 15);
    door.BeginCall();
    door.TimeLimit = 60;
    door.Emulation = AnsiEmulation();
    door.OpenPort(1);
  }
};

// The idle step is told the minute's next change, for the inactivity rule and the time limit
// (the real step wakes for it at its own moment of the minute's first second), and the wait's
// own end, when it has one.
TEST(DoorWait, TheIdleStepIsToldTheNextMinuteAndTheWaitsOwnEnd) {
  {
    SCOPED_TRACE("a key wait at 10:00:15");
    RecordedWaitFixture f;
    // Two looks find no key (the wait's and the one before it blocks); the key comes while it
    // rests.
    f.fake.keyboard.Gap();
    f.fake.keyboard.Gap();
    f.fake.keyboard.Type("x");
    const int64_t start = f.fake.clock.SteadyMs();
    EXPECT_EQ(f.door.GetKey(), 'x');
    ASSERT_EQ(f.idle.blocks.size(), 1u);
    EXPECT_EQ(std::string(f.idle.blocks[0].name), "GetKey");
    const int64_t toMinute = f.idle.blocks[0].minuteMs - start;
    EXPECT_GE(toMinute, 45000);
    EXPECT_LT(toMinute, 45100);
    EXPECT_EQ(f.idle.blocks[0].dueMs, -1) << "a key wait has no end of its own";
  }
  {
    SCOPED_TRACE("the next byte of a key sequence, 50 ms at most");
    RecordedWaitFixture f;
    const int64_t start = f.fake.clock.SteadyMs();
    EXPECT_FALSE(f.door.AwaitLineByte(50));
    ASSERT_FALSE(f.idle.blocks.empty());
    EXPECT_EQ(f.idle.blocks[0].dueMs, start + 50);
    EXPECT_GT(f.idle.blocks[0].minuteMs, start + 50);
    EXPECT_GE(f.fake.clock.SteadyMs(), start + 50);
    EXPECT_LT(f.fake.clock.SteadyMs(), start + 50 + f.fake.idle.stepMs);
  }
}

// What ends a wait in the middle of its pass (the caller's time used up, the carrier gone)
// ends it in that pass: the idle step is never asked, so the caller hears of it at once.
TEST(DoorWait, AReasonThatComesInAPassEndsTheWaitWithoutAStep) {
  struct Case {
    const char* what;
    std::function<void(RecordedWaitFixture&)> arrange;
  } cases[] = {
      {"no time left", [](RecordedWaitFixture& f) { f.door.TimeLimit = 0; }},
      {"the carrier gone", [](RecordedWaitFixture& f) {
         f.serial.Line(1).onPoll = [&f] { f.serial.Line(1).HangUp(); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedWaitFixture f;
    c.arrange(f);
    EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("Q")), 0);
    EXPECT_TRUE(f.door.Aborted || !f.door.Online());
    EXPECT_TRUE(f.idle.blocks.empty()) << f.idle.blocks.size() << " steps, the first in "
                                       << f.idle.blocks.front().name;
  }
}

}  // namespace

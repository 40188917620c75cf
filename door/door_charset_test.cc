// Asking the caller's terminal whether it shows UTF-8: what it is sent, how its answer is
// read, and how long the door waits for one.
#include <gtest/gtest.h>

#include <string>

#include "door/door.h"
#include "door/scheduled_keys_test_support.h"

namespace {

constexpr const char* kProbe = "\r\xc3\xa9\x1b[6n";
constexpr const char* kWipe = "\r  \r";

// A terminal on the line that answers the probe after a delay, from where its cursor went.
struct Terminal {
  const char* what;
  std::string answer;  // empty: never answers
  bool utf8;
};

TEST(DetectUtf8Caller, TheTerminalsAnswerDecides) {
  const Terminal terminals[] = {
      {"UTF-8: the two bytes made one character", "\x1b[24;2R", true},
      {"code page 437: two characters", "\x1b[24;3R", false},
      {"a key typed before the answer", "x\x1b[1;2R", true},
      {"an answer of another column", "\x1b[1;5R", false},
      {"a broken answer", "\x1b[24;2", false},
      {"no answer", "", false},
  };
  for (const Terminal& t : terminals) {
    SCOPED_TRACE(t.what);
    RemoteDoorFixture f;
    if (!t.answer.empty()) f.Caller(40, t.answer);
    EXPECT_EQ(f.door.DetectUtf8Caller(), t.utf8);
    EXPECT_EQ(f.Sent(), std::string(kProbe) + kWipe);
    EXPECT_FALSE(f.door.KeyWaiting()) << "the answer is not a key";
    EXPECT_LE(f.fake.clock.SteadyMs(), 1010) << "waited too long";
    // The sysop's screen shows nothing of it.
    EXPECT_EQ(f.Row(1), std::string(80, ' '));
  }
}

TEST(DetectUtf8Caller, ATerminalThatNeverAnswersDelaysTheCallOneSecond) {
  RemoteDoorFixture f;
  EXPECT_FALSE(f.door.DetectUtf8Caller());
  EXPECT_GE(f.fake.clock.SteadyMs(), 1000);
  EXPECT_LE(f.fake.clock.SteadyMs(), 1010);
}

TEST(DetectUtf8Caller, AnAnswerEndsTheWaitAtOnce) {
  RemoteDoorFixture f;
  f.Caller(30, "\x1b[3;2R");
  EXPECT_TRUE(f.door.DetectUtf8Caller());
  EXPECT_LE(f.fake.clock.SteadyMs(), 50);
}

TEST(DetectUtf8Caller, AHangUpEndsTheWait) {
  RemoteDoorFixture f;
  f.HangUpAt(100);
  EXPECT_FALSE(f.door.DetectUtf8Caller());
  EXPECT_LE(f.fake.clock.SteadyMs(), 150);
}

TEST(DetectUtf8Caller, NothingIsAskedInLocalMode) {
  RemoteDoorFixture f;
  f.door.Local = true;
  EXPECT_FALSE(f.door.DetectUtf8Caller());
  EXPECT_EQ(f.Sent(), "");
  EXPECT_EQ(f.fake.clock.SteadyMs(), 0);
}

}  // namespace

// Paging the sysop: the window and its labels, the refusals, the attempts and the ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "door/door.h"
#include "door/scheduled_keys_test_support.h"
#include "platform/keyboard.h"

namespace {

constexpr int kSweepTones = 101;  // one tone per step of a sweep
constexpr int kSweepsPerRing = 11;

// Counts the tones of 1000 Hz and up. The ring's lowest tone is 10 * 100 = 1000 and its highest 20
// * 200 = 4000, so the 0 recorded on silencing stays out of the count.
int Tones(const platform::FakeSpeaker& speaker) {
  return static_cast<int>(
      std::count_if(speaker.tones.begin(), speaker.tones.end(), [](int hz) { return hz >= 1000; }));
}

// Matches the length exactly. The steps of a sweep pause for 0 to 9 ms, so a count of 2000 ms
// pauses finds just the gaps between attempts.
int Pauses(const platform::FakeClock& clock, int ms) {
  return static_cast<int>(std::count(clock.pauses.begin(), clock.pauses.end(), ms));
}

// The labels come from whole hours: 420 / 60 is 7 and 7 + 15 is 22, shown as 10:00pm. 540 with 15
// hours reaches 24, which wraps to 12:00am, and 659 drops its 59 minutes to show 10:00am.
TEST(Paging, WindowLabels) {
  struct Case {
    int16_t start, hours;
    const char* line;
  } cases[] = {
      {420, 15, " You May Page the SysOp between the Hours of 7:00am and 10:00pm."},
      {720, 2, " You May Page the SysOp between the Hours of 12:00pm and 2:00pm."},
      {540, 15, " You May Page the SysOp between the Hours of 9:00am and 12:00am."},
      {0, 1, " You May Page the SysOp between the Hours of 12:00am and 1:00am."},
      {659, 1, " You May Page the SysOp between the Hours of 10:00am and 11:00am."},
  };
  for (const Case& c : cases) {
    ScheduledDoorFixture f;
    f.door.PageStart = c.start;
    f.door.PageHours = c.hours;
    f.keys.At(0, "\x1b\r");  // abort at the prompt, or Enter at a refusal
    f.door.PageSysop();
    EXPECT_EQ(f.Row(2, 1, static_cast<int>(std::string(c.line).size())), c.line);
  }
}

// 6:59 is minute 419 and the window opens at 420. The two numbers are written with nothing between
// them, hence "419420".
TEST(Paging, TooEarlyShowsTheNumbersAndWaitsForEnterWithoutARing) {
  ScheduledDoorFixture f;
  f.fake.clock.SetTime(6, 59, 30);
  f.keys.At(0, "\r");
  f.door.PageSysop();
  EXPECT_TRUE(f.Shows(" The Time Now is  6:59am ."));
  EXPECT_TRUE(f.Shows(" Too Early419420"));
  EXPECT_TRUE(f.Shows(" And the Chances that you will get an answer are Not Good."));
  EXPECT_TRUE(f.Shows(" Try again Later....\n Press <ENTER>.."));
  EXPECT_EQ(Tones(f.fake.speaker), 0);
  EXPECT_EQ(f.keys.Left(), 0u);
}

// Both ends belong to the window: 420 + 60 * 15 is 1320, so 22:00 is open and 22:01 is not. After
// the end neither text appears, since "Too Early" needs a minute before the start. At 0:30 the
// minute is 30, below 540, so that case counts as early.
TEST(Paging, WindowEndsIncludedAndNeverPastMidnight) {
  struct Case {
    int16_t start, hours;
    int hour, minute;
    bool open, tooEarly;
  } cases[] =
      {
          {420, 15, 7, 0, true, false},   {420, 15, 22, 0, true, false},
          {420, 15, 22, 1, false, false}, {420, 15, 6, 59, false, true},
          {540, 15, 0, 30, false, true},  // a window to midnight does not go on after it
      };
  for (const Case& c : cases) {
    ScheduledDoorFixture f;
    f.door.PageStart = c.start;
    f.door.PageHours = c.hours;
    f.fake.clock.SetTime(c.hour, c.minute);
    // Starts the call at the minute just set, so that the jump of the clock is not charged as time
    // used.
    f.door.StartMinute = f.door.MinuteOfDay();
    f.keys.At(0, "\x1b\r");
    f.door.PageSysop();
    EXPECT_EQ(f.Shows("to Start Paging"), c.open) << c.hour << ":" << c.minute;
    EXPECT_EQ(f.Shows(" Too Early"), c.tooEarly) << c.hour << ":" << c.minute;
  }
}

// The "x" is not among the prompt's two keys and is passed over; Esc then returns before the first
// attempt is written.
TEST(Paging, EscAtThePromptEndsWithoutARing) {
  ScheduledDoorFixture f;
  f.keys.At(0, "x\x1b");
  f.door.PageSysop();
  EXPECT_TRUE(f.Shows(" Press <ENTER>.. to Start Paging... or <ESC> to Abort "));
  EXPECT_FALSE(f.Shows("Attempt #"));
  EXPECT_EQ(Tones(f.fake.speaker), 0);
}

// The counter is raised right after it is shown, so the loop ends at 11 with #10 the last one
// written. The 2000 ms pause needs a raised counter below 10: it follows attempts 1 to 8 but not 9
// or 10, which makes eight.
TEST(Paging, TenUnansweredAttemptsThenNoResponse) {
  ScheduledDoorFixture f;
  f.keys.At(0, "\r");
  // Ten rings of 11 * 450 ms and eight pauses of 2 s take about 65.5 s. An Enter before that would
  // be taken as a key that stops the paging.
  f.keys.At(100'000, "\r");  // the last prompt's Enter; each ring lasts about 5 s
  f.door.PageSysop();
  EXPECT_EQ(Tones(f.fake.speaker), 10 * kSweepsPerRing * kSweepTones);
  EXPECT_EQ(f.fake.speaker.tones.back(), 0);  // silenced
  EXPECT_EQ(Pauses(f.fake.clock, 2000), 8);
  EXPECT_TRUE(f.Shows("Attempt #10"));
  EXPECT_FALSE(f.Shows("Attempt #11"));
  EXPECT_TRUE(f.Shows(" No Response .....\n\n Try again Later....\n\n Press <ENTER>.."));
  // The local cursor went back to the same place for every attempt.
  EXPECT_TRUE(
      f.Shows(" Press <ESC> To Stop Paging...\n Paging The SysOp Now !\n"
              " User Requesting a Challenge!!\n SysOp ... press F1 to Chat! Attempt #10"));
  EXPECT_FALSE(f.door.Aborted);
  EXPECT_EQ(f.keys.Left(), 0u);
}

// Keys are looked at between sweeps only. Sweeps end at about 450, 900 and 1350 ms, so a key at
// 1000 ms lets the third one finish: 3 * 101 tones.
TEST(Paging, AKeyDuringTheRingStopsThePagingAtOnce) {
  ScheduledDoorFixture f;
  f.keys.At(0, "\r");
  f.keys.At(1000, "x");  // during the third sweep of the first ring
  f.keys.At(60'000, "\r");
  f.door.PageSysop();
  EXPECT_EQ(Tones(f.fake.speaker), 3 * kSweepTones);
  EXPECT_FALSE(f.Shows("Attempt #2"));
  EXPECT_TRUE(f.Shows(" No Response ....."));
  EXPECT_EQ(Pauses(f.fake.clock, 2000), 0);
}

// The numbers go straight to the local console, while the lines around them go through the door.
// The last check finds those two lines adjacent in what was sent, so nothing came between them.
TEST(RemotePaging, TooEarlyNumbersAreForTheSysopAlone) {
  RemoteDoorFixture f;
  f.fake.clock.SetTime(6, 59, 30);
  f.Caller(100, "\r");
  f.door.PageSysop();
  EXPECT_TRUE(f.Shows(" Too Early419420"));
  EXPECT_FALSE(f.SentHas("Too Early"));
  EXPECT_TRUE(f.SentHas(" The Time Now is  6:59am .\r\n And the Chances"));
}

TEST(RemotePaging, ACallerKeyDuringTheRingLeadsToNoResponse) {
  RemoteDoorFixture f;
  f.Caller(100, "\r");
  f.Caller(1500, "x");  // during the first ring
  f.Caller(30'000, "\r");
  f.door.PageSysop();
  EXPECT_TRUE(f.SentHas("Attempt #1"));
  EXPECT_FALSE(f.SentHas("Attempt #2"));
  EXPECT_TRUE(f.SentHas(" No Response ....."));
  // Only an upper limit: the ring must have been cut short, whichever sweep the key fell in.
  EXPECT_LT(Tones(f.fake.speaker), kSweepsPerRing * kSweepTones);
  // The caller's screen goes on downward; the sysop's lines are not sent.
  EXPECT_TRUE(f.SentHas(" Press <ESC> To Stop Paging... \r\n Paging The SysOp Now !   Attempt #1"));
  EXPECT_FALSE(f.SentHas("Challenge"));
}

// The first ring and its pause end near 7 s, so F1 at 8 s falls in the second ring. F1 arrives as
// a 0 and a scan code: PageSysop reads the 0 and HandleSysopKey the code. The Esc must come after
// that handling, which throws away the local keys already waiting.
TEST(RemotePaging, TheSysopsF1DuringTheRingStartsTheChat) {
  RemoteDoorFixture f;
  f.Caller(100, "\r");
  f.keys.ExtendedAt(8000, platform::scan::kF1);  // during the second attempt
  f.keys.At(9000, "\x1b");                       // and ends the chat again
  f.door.PageSysop();
  EXPECT_TRUE(f.SentHas("Attempt #2"));
  EXPECT_FALSE(f.SentHas("Attempt #3"));
  EXPECT_TRUE(f.SentHas(" The SySop Wants To Chat  !!!! "));
  EXPECT_FALSE(f.SentHas(" No Response"));
  // The request is cleared by the time the chat is over; left set, it would keep "Chat Request" on
  // the status line.
  EXPECT_FALSE(f.door.ChatRequested);
}

// Paging, then the chat the sysop starts from it, then paging's end: each is reported for a
// sysop's monitor as it begins and ends.
TEST(RemotePaging, AMonitorLearnsOfThePagingAndTheChat) {
  RemoteDoorFixture f;
  f.Caller(100, "\r");
  f.keys.ExtendedAt(8000, platform::scan::kF1);
  f.keys.At(9000, "\x1b");
  f.door.PageSysop();
  using platform::CallActivity;
  std::vector<CallActivity> reported;
  for (const platform::CallStatus& status : f.fake.monitor.reports) {
    // Every redraw of the status line reports too, with the activity unchanged, so repeats are
    // folded to leave just the changes. Paging appears twice because the chat runs inside
    // PageSysop's scope.
    if (reported.empty() || reported.back() != status.activity) reported.push_back(status.activity);
  }
  EXPECT_EQ(reported, (std::vector<CallActivity>{CallActivity::kMenu, CallActivity::kPaging,
                                                 CallActivity::kChat, CallActivity::kPaging,
                                                 CallActivity::kMenu}));
  EXPECT_EQ(f.door.Activity(), CallActivity::kMenu);
}

// A plain key reads as non-zero, so HandleSysopKey is not called. The key is still consumed, and
// being pressed it ends the loop after the first attempt.
TEST(RemotePaging, AnotherSysopKeyStopsTheRingWithoutEffect) {
  RemoteDoorFixture f;
  f.Caller(100, "\r");
  f.keys.At(3000, "z");
  f.Caller(10'000, "\r");
  f.door.PageSysop();
  EXPECT_FALSE(f.SentHas("Attempt #2"));
  EXPECT_TRUE(f.SentHas(" No Response ....."));
  EXPECT_EQ(f.keys.Left(), 0u);
}

// The hang-up comes near the end of the second ring, so a third attempt may or may not begin; the
// checks leave that open. No Enter is scheduled after it, so the closing prompt must end by
// itself.
TEST(RemotePaging, ALostCarrierEndsThePaging) {
  RemoteDoorFixture f;
  f.Caller(100, "\r");
  f.HangUpAt(12'000);
  f.door.PageSysop();
  EXPECT_TRUE(f.Shows("Attempt #2"));
  EXPECT_FALSE(f.Shows("Attempt #4"));
  EXPECT_FALSE(f.door.Online());
}

}  // namespace

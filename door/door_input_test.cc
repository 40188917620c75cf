// The waiting key readers, the inactivity rule and the time limit, on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "door/door.h"
#include "door/door_test_support.h"
#include "door/scheduled_keys_test_support.h"
#include "platform/keyboard.h"

namespace {

namespace scan = platform::scan;

// A call that started at 10:00:30 with plenty of time, so that only the rule under test ends
// a wait.
struct WaitFixture : DoorFixture {
  explicit WaitFixture(bool local = true) : DoorFixture(local) {
    fake.clock.SetTime(10, 0, 30);
    door.StartMinute = door.MinuteOfDay();
    door.TimeLimit = 60;
    door.ClrScr();
  }
  int Pauses(int ms) const {
    int n = 0;
    for (int p : fake.clock.pauses) n += p == ms;
    return n;
  }
  bool RowHas(int row, const std::string& text) const {
    return Row(row).find(text) != std::string::npos;
  }
};

TEST(InactivityRule, WarnsAtTheThirdMinuteChangeAndRemovesAtTheFourth) {
  WaitFixture f;
  f.door.GotoXY(5, 7);
  InactivityWatch watch;
  struct Step {
    int hour, minute, second;
    int16_t count;
    bool warned, aborted;
  } steps[] = {
      {10, 0, 30, 0, false, false},  // the watch starts here
      {10, 0, 59, 0, false, false}, {10, 1, 0, 1, false, false}, {10, 1, 30, 1, false, false},
      {10, 2, 0, 2, false, false},  {10, 3, 0, 3, true, false},  {10, 4, 0, 4, true, true},
  };
  for (const Step& s : steps) {
    f.fake.clock.SetTime(s.hour, s.minute, s.second);
    f.door.InactivityStep(watch);
    EXPECT_EQ(watch.count, s.count) << s.minute << ":" << s.second;
    EXPECT_EQ(f.RowHas(24, " Inactivity Warning !!!"), s.warned) << s.minute;
    EXPECT_EQ(f.door.Aborted, s.aborted) << s.minute;
  }
  // The warning leaves the cursor where the game had it.
  EXPECT_EQ(f.fake.console.WhereX(), 5);
  EXPECT_EQ(f.fake.console.WhereY(), 7);
}

TEST(InactivityRule, AnIdleCallerIsRemovedBetweenThreeAndFourMinutesAfterTheWaitBegan) {
  WaitFixture f;
  EXPECT_EQ(f.door.GetKey(), 0);
  EXPECT_TRUE(f.door.Aborted);
  // Started at 10:00:30; changes at 10:01, 10:02, 10:03 (warning) and 10:04 (removal).
  EXPECT_GE(f.fake.clock.elapsedMs, 210'000);
  EXPECT_LT(f.fake.clock.elapsedMs, 211'000);
  EXPECT_TRUE(f.RowHas(24, " Inactivity Warning !!!"));
  // Waiting went through the idle step, not a spin: one step per 10 virtual ms.
  EXPECT_GT(f.fake.idle.steps, 20'000);
}

TEST(InactivityRule, KeysThatDoNotEndTheWaitDoNotResetIt) {
  WaitFixture f;
  // A disallowed key every minute: the menu wait still ends at the fourth minute change.
  f.fake.keyboard.Type("x");
  for (int minute = 1; minute <= 4; ++minute) {
    f.fake.keyboard.Then([&f] { f.fake.clock.Advance(60'000); });
    f.fake.keyboard.Type("x");
  }
  f.door.GetMenuKey(MakeKeySet("Q"));
  EXPECT_TRUE(f.door.Aborted);
  EXPECT_TRUE(f.RowHas(24, " Inactivity Warning !!!"));
  EXPECT_LT(f.fake.idle.steps, 5);  // removed by the keys' minutes, not by idling afterwards
}

TEST(TimeLimit, RunningOutAtAPromptRemovesTheCallerAndEveryCheckBeepsAgain) {
  WaitFixture f;
  f.door.TimeLimit = 2;  // 10:00 start: the last minute ends at 10:02
  f.door.WaitForEnter();
  EXPECT_TRUE(f.door.Aborted);
  EXPECT_GE(f.fake.clock.elapsedMs, 90'000);
  EXPECT_LT(f.fake.clock.elapsedMs, 95'000);
  EXPECT_EQ(f.door.MinutesLeft(), 0);
  // Once in the key wait and once more as the Enter wait ends.
  EXPECT_EQ(f.Pauses(2000), 2);
  f.door.CheckTime();
  EXPECT_EQ(f.Pauses(2000), 3);
}

TEST(TimeLimit, ShowMinutesLeftWarnsInBlinkingRedBelowSix) {
  struct Case {
    int16_t limit;
    const char* text;
    uint8_t attr;
  } cases[] = {
      {5, " 5 Minutes Left..", 0x8C},
      {1, " 1 Minute Left..", 0x8C},
      {6, " 6 Minutes Left..", 0x0F},
  };
  for (const Case& c : cases) {
    WaitFixture f;
    f.door.TimeLimit = c.limit;
    f.door.GotoXY(1, 3);
    f.door.ShowMinutesLeft();
    const std::string text = c.text;
    EXPECT_EQ(f.fake.video.Attr(2, 3), c.attr) << c.limit;
    EXPECT_EQ(f.Row(3, 1, static_cast<int>(text.size())), text) << c.limit;
  }
}

TEST(Waits, F10EndsTheWaitAndEveryLaterWaitAtOnce) {
  WaitFixture f;
  f.fake.keyboard.Extended(scan::kF10);
  EXPECT_EQ(f.door.GetKey(), 0);
  EXPECT_TRUE(f.door.Aborted);
  const long steps = f.fake.idle.steps;
  f.fake.keyboard.Type("y\r");
  EXPECT_EQ(f.door.GetKey(), 0);
  f.door.WaitForEnter();
  EXPECT_FALSE(f.door.AskYesNo(false));
  EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("Y\r")), 0);
  EXPECT_EQ(f.fake.idle.steps, steps);
  EXPECT_EQ(f.fake.keyboard.Waiting(), 2u);  // nothing more was read
}

TEST(Waits, GetKeyReturnsKeysAsTypedAndWaitForEnterSkipsOthers) {
  WaitFixture f;
  f.fake.keyboard.Type("aZ");
  EXPECT_EQ(f.door.GetKey(), 'a');
  EXPECT_EQ(f.door.GetKey(), 'Z');
  f.fake.keyboard.Type("xy\rq");
  f.door.WaitForEnter();
  EXPECT_FALSE(f.door.Aborted);
  EXPECT_EQ(f.fake.keyboard.Waiting(), 1u);  // the q after Enter is still there
}

TEST(Waits, AskYesNoAnswersAndEchoes) {
  struct Case {
    const char* keys;
    bool answer;
    const char* echo;
  } cases[] = {
      {"y", true, "Yes"},  {"Y", true, "Yes"},  {"\r", true, "Yes"},
      {"n", false, "No "}, {"N", false, "No "}, {"a1 \x7f\x01n", false, "No "},
  };
  for (const Case& c : cases) {
    WaitFixture f;
    f.door.GotoXY(1, 5);
    f.fake.keyboard.Type(c.keys);
    EXPECT_EQ(f.door.AskYesNo(false), c.answer) << c.keys;
    EXPECT_EQ(f.Row(5, 1, 3), c.echo) << c.keys;  // nothing else was echoed before it
    EXPECT_EQ(f.fake.console.WhereY(), 6);
  }
}

TEST(Waits, AskYesNoPromptIsDecoratedOnlyWhenAsked) {
  WaitFixture f;
  f.door.GotoXY(1, 5);
  f.fake.keyboard.Type("y");
  f.door.AskYesNo(true);
  EXPECT_EQ(f.Row(5, 1, 8), " [Y,n] Y");
  EXPECT_EQ(f.fake.video.Attr(3, 5), 0x0C);  // Y in light red
  EXPECT_EQ(f.fake.video.Attr(5, 5), 0x0E);  // n in yellow
}

TEST(Waits, FunctionKeysWorkDuringAYesNoQuestion) {
  WaitFixture f;
  f.door.TimeLimit = 30;
  f.fake.keyboard.Extended(scan::kF2);
  f.fake.keyboard.Gap();
  f.fake.keyboard.Type("n");
  EXPECT_FALSE(f.door.AskYesNo(false));
  EXPECT_EQ(f.door.TimeLimit, 40);
}

TEST(Waits, MenuKeysAreUpperCasedAndOthersIgnoredWithoutEcho) {
  WaitFixture f(true);
  f.door.GotoXY(1, 5);
  // Every byte value that is neither allowed nor starts a function key, then a lower-case q.
  for (int b = 1; b < 256; ++b) {
    if (b != 'q' && b != 'Q' && b != 'b' && b != 'B') f.fake.keyboard.Key(static_cast<uint8_t>(b));
  }
  f.fake.keyboard.Type("q");
  EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("BQ")), 'Q');
  EXPECT_EQ(f.Row(5, 1, 2), "Q ");
  EXPECT_EQ(f.fake.console.WhereY(), 6);
  EXPECT_FALSE(f.door.Aborted);
}

TEST(Waits, EnterAndEscAreMenuKeysToo) {
  WaitFixture f;
  f.fake.keyboard.Type("x\x1b");
  EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("\r\x1b")), 27);
  f.fake.keyboard.Type("\r");
  EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("\r\x1b")), 13);
}

TEST(Waits, AChatRequestEndsKeyWaitsAndEnterWaitsRunTheChat) {
  WaitFixture f;
  f.fake.keyboard.Extended(scan::kF1);
  EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("Q")), 0);
  EXPECT_TRUE(f.door.ChatRequested);  // left to the menu
  f.door.ChatRequested = false;

  f.fake.keyboard.Extended(scan::kF1);
  f.fake.keyboard.Gap();
  f.fake.keyboard.Type("q");
  f.door.WaitForEnter();
  EXPECT_FALSE(f.door.ChatRequested);  // the local chat ran and cleared it
  EXPECT_EQ(f.Row(1, 1, 35), " Want to Chat with yourself aye??? ");
  EXPECT_EQ(f.Pauses(2000), 1);
  EXPECT_EQ(f.fake.keyboard.Waiting(), 1u);  // the q was never taken as the answer
}

}  // namespace

namespace {

// The same waits with a caller on the line.
TEST(RemoteWaits, TheSysopAnswersAPromptForTheCaller) {
  RemoteDoorFixture f;
  f.keys.At(1000, "y");
  EXPECT_TRUE(f.door.AskYesNo(false));
  EXPECT_TRUE(f.SentHas("Yes\r\n"));
}

TEST(RemoteWaits, CallerMenuKeysAreUpperCasedAndOnlyTheChosenOneIsEchoed) {
  RemoteDoorFixture f;
  f.Caller(100, "x");
  f.Caller(200, "\x01\xff b");
  EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("BQ")), 'B');
  EXPECT_EQ(f.Sent(), "B\r\n");
}

TEST(RemoteWaits, AFloodOfJunkNeverStallsAMenuWait) {
  RemoteDoorFixture f;
  std::string junk;
  for (int i = 0; i < 20'000; ++i) junk.push_back(static_cast<char>("xz\x1b\x00\xfe"[i % 5]));
  f.Caller(100, junk);
  f.Caller(200, "q");
  EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("Q")), 'Q');
  EXPECT_FALSE(f.door.Aborted);
}

TEST(RemoteWaits, ALostCarrierEndsTheWaitAndTheYesNoQuestionSetsAborted) {
  RemoteDoorFixture f;
  f.HangUpAt(5000);
  EXPECT_EQ(f.door.GetKey(), 0);
  EXPECT_FALSE(f.door.Online());
  EXPECT_LT(f.fake.clock.SteadyMs(), 5100);
  EXPECT_FALSE(f.door.AskYesNo(false));
  EXPECT_TRUE(f.door.Aborted);
}

TEST(RemoteWaits, TheSysopTypesForTheCallerAndSeesTheKeyHelp) {
  RemoteDoorFixture f;
  f.keys.At(500, "k");
  EXPECT_EQ(f.door.GetKey(), 'k');
  EXPECT_EQ(f.Row(25, 1, 20), "  F1 Chat     F2 Boo");
  EXPECT_EQ(f.Sent(), "");  // neither the key nor the help reaches the caller
}

TEST(RemoteWaits, TheTimeLimitBeepsTheCaller) {
  RemoteDoorFixture f;
  f.door.TimeLimit = 1;
  f.door.GetKey();
  EXPECT_TRUE(f.door.Aborted);
  EXPECT_TRUE(f.SentHas("\a\a\r\n"));
}

TEST(RemoteWaits, TheInactivityWarningReachesTheCallerOnRow24) {
  RemoteDoorFixture f;
  f.door.GetKey();
  EXPECT_TRUE(f.door.Aborted);
  EXPECT_TRUE(f.SentHas("\a\x1b[24;1H Inactivity Warning !!!\a\a"));
}

}  // namespace

// The sysop's function keys: what each changes, what it beeps and where.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "door/door.h"
#include "door/door_test_support.h"
#include "door/scheduled_keys_test_support.h"
#include "platform/keyboard.h"

namespace {

namespace scan = platform::scan;

constexpr int kConsoleBeepHz = 800;       // a BEL straight to the local console
constexpr int kInterpreterBeepHz = 2000;  // a BEL written through the door

int Count(const std::vector<int>& tones, int hz) {
  return static_cast<int>(std::count(tones.begin(), tones.end(), hz));
}

// Presses one function key: the 0 has been read by a wait, the scan code is next.
void Press(DoorFixture& f, uint8_t code) {
  f.fake.keyboard.Key(code);
  f.door.HandleSysopKey();
}

TEST(SysopKeys, BoostAndLowerTimeArithmetic) {
  struct Case {
    uint8_t key;
    int16_t before, after;
  } cases[] = {
      {scan::kF2, 30, 40}, {scan::kF9, 40, 32}, {scan::kF9, 32, 26}, {scan::kF9, 5, 4},
      {scan::kF9, 4, 4},   {scan::kF9, 0, 0},   {scan::kF2, 0, 10},
  };
  for (const Case& c : cases) {
    DoorFixture f;
    f.door.TimeLimit = c.before;
    Press(f, c.key);
    EXPECT_EQ(f.door.TimeLimit, c.after) << int(c.key) << " on " << c.before;
    // The sysop alone hears it; the caller's side (the interpreter) stays silent.
    EXPECT_EQ(Count(f.fake.speaker.tones, kConsoleBeepHz), 1);
    EXPECT_EQ(Count(f.fake.speaker.tones, kInterpreterBeepHz), 0);
    EXPECT_NE(f.Row(25).find("Time:" + std::to_string(c.after)), std::string::npos);
  }
}

TEST(SysopKeys, RepeatedLowerTimeStopsAtFour) {
  DoorFixture f;
  f.door.TimeLimit = 60;
  for (int i = 0; i < 30; ++i) Press(f, scan::kF9);
  EXPECT_EQ(f.door.TimeLimit, 4);
}

TEST(SysopKeys, FlagsAndBeepsOfTheOtherKeys) {
  DoorFixture f;
  Press(f, scan::kF1);
  EXPECT_TRUE(f.door.ChatRequested);

  f.fake.speaker.tones.clear();
  Press(f, scan::kF3);
  EXPECT_EQ(Count(f.fake.speaker.tones, kInterpreterBeepHz), 1);  // the caller's beep
  EXPECT_EQ(Count(f.fake.speaker.tones, kConsoleBeepHz), 0);

  f.door.GotoXY(12, 6);
  Press(f, scan::kF5);
  EXPECT_TRUE(f.door.SysopJoin);
  EXPECT_EQ(f.Row(24, 1, 79), " Beep...." + std::string(70, ' '));
  EXPECT_EQ(f.fake.console.WhereX(), 12);
  EXPECT_EQ(f.fake.console.WhereY(), 6);

  EXPECT_FALSE(f.door.Aborted);
  Press(f, scan::kF10);
  EXPECT_TRUE(f.door.Aborted);
}

TEST(SysopKeys, ShellRunsAndTheCallGoesOnEvenWhenItCannotStart) {
  for (bool startable : {true, false}) {
    DoorFixture f;
    f.door.ShellAllowed = true;
    f.fake.child.startable = startable;
    f.door.TimeLimit = 30;
    Press(f, scan::kF4);
    EXPECT_EQ(f.fake.child.runs, 1);
    EXPECT_FALSE(f.door.Aborted);
    EXPECT_EQ(f.door.TimeLimit, 30);
    EXPECT_NE(f.Row(25).find("Time:30"), std::string::npos);  // status line redrawn
  }
}

// Without SHELL=ON, F4 is a beep on the sysop's screen and nothing else: no shell, nothing
// down the line, the caller's time as it was.
TEST(SysopKeys, ShellNotAllowedOnlyBeepsForTheSysop) {
  RemoteDoorFixture f;
  f.door.TimeLimit = 30;
  f.fake.speaker.tones.clear();
  f.keys.At(0, std::string(1, static_cast<char>(scan::kF4)));
  f.door.HandleSysopKey();
  EXPECT_EQ(f.fake.child.runs, 0);
  EXPECT_EQ(f.Sent(), "");
  EXPECT_EQ(Count(f.fake.speaker.tones, kConsoleBeepHz), 1);
  EXPECT_EQ(f.door.TimeLimit, 30);
  EXPECT_FALSE(f.door.Aborted);
}

TEST(SysopKeys, AnUnassignedKeyChangesNothing) {
  DoorFixture f;
  f.door.TimeLimit = 30;
  f.door.UpdateStatusLine();
  const std::string status = f.Row(25);
  Press(f, scan::kF6);
  EXPECT_EQ(f.door.TimeLimit, 30);
  EXPECT_FALSE(f.door.ChatRequested || f.door.SysopJoin || f.door.Aborted);
  EXPECT_EQ(f.fake.child.runs, 0);
  EXPECT_EQ(f.Row(25), status);
}

TEST(SysopKeys, KeysTypedMeanwhileAreDiscarded) {
  DoorFixture f;
  f.fake.keyboard.Key(scan::kF2);
  f.fake.keyboard.Type("abc");
  f.fake.keyboard.Extended(scan::kF10);
  f.door.HandleSysopKey();
  EXPECT_TRUE(f.fake.keyboard.Empty());
  EXPECT_FALSE(f.door.Aborted);  // the F10 typed during the handling was dropped too
}

TEST(SysopKeys, OnlyTheCallersBeepsGoDownTheLine) {
  struct Case {
    uint8_t key;
    const char* sent;
  } cases[] = {
      {scan::kF2, ""}, {scan::kF9, ""}, {scan::kF3, "\a"}, {scan::kF4, "\a"}, {scan::kF5, "\a"},
  };
  for (const Case& c : cases) {
    RemoteDoorFixture f;
    f.door.ShellAllowed = true;
    f.door.TimeLimit = 30;
    f.keys.At(0, std::string(1, static_cast<char>(c.key)));
    f.door.HandleSysopKey();
    EXPECT_EQ(f.Sent(), c.sent) << int(c.key);  // the F5 hint is the sysop's alone
  }
}

}  // namespace

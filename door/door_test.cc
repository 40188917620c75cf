/*
 * Checks the door's clock, call set-up, port handling, drawing and status line against a fake
 * platform, along with the text helpers and the search for emulation files. A typical test builds
 * a fresh fixture, sets the fake clock or the door's public fields, calls an operation and reads
 * the outcome from those fields or from video memory. The fixture's bool selects local mode. Time
 * left depends on the clock, StartMinute, MinutesUsed and TimeLimit together, so tests that check
 * it set StartMinute to suit the clock.
 */
#include "door/door.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "door/door_test_support.h"
#include "door/door_text.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;

// Hours 0 and 12 both show as 12, and a one-digit hour gets a leading space, so the text is six
// characters wide in each case here.
TEST(DoorText, ClockAndDateTexts) {
  struct Case {
    int hour, minute;
    const char* text;
  } cases[] = {{0, 7, "12:07a"}, {12, 0, "12:00p"},  {13, 5, " 1:05p"},
               {9, 5, " 9:05a"}, {23, 59, "11:59p"}, {0, 0, "12:00a"}};
  for (const Case& c : cases) {
    platform::DateTime t;
    t.hour = c.hour;
    t.minute = c.minute;
    EXPECT_EQ(TimeOfDayText(t), c.text);
  }
  platform::DateTime march{1994, 3, 5, 10, 0, 0, 0};
  EXPECT_EQ(DateText(march), "03/05/94");
  EXPECT_EQ(NumberText(-12), "-12");
  EXPECT_EQ(UpperText("abc Zz9"), "ABC ZZ9");
}

TEST(Door, MinuteOfDayFollowsTheTwelveHourClock) {
  DoorFixture f;
  struct Case {
    int hour, minute, expected;
  } cases[] = {{0, 7, 7}, {12, 0, 720}, {13, 5, 785}, {23, 59, 1439}, {11, 59, 719}};
  for (const Case& c : cases) {
    f.fake.clock.SetTime(c.hour, c.minute);
    EXPECT_EQ(f.door.MinuteOfDay(), c.expected) << c.hour << ":" << c.minute;
  }
}

// Reading the minute has a side effect: at minute 0 a start left from the evening before, here
// 1430, is set to 0.
TEST(Door, MidnightRestartsTheCallersClock) {
  DoorFixture f;
  f.door.StartMinute = 1430;
  f.fake.clock.SetTime(0, 0, 30);
  EXPECT_EQ(f.door.MinuteOfDay(), 0);
  EXPECT_EQ(f.door.StartMinute, 0);
}

// At 10:15 the call has run 615 - 600 = 15 minutes, and with the 10 used before, 30 - 25 leaves 5.
// At 10:25 the sum is 35, and the result stops at 0 instead of -5.
TEST(Door, MinutesLeftNeverNegativeAndRestartsAfterMidnight) {
  DoorFixture f;
  f.door.TimeLimit = 30;
  f.door.MinutesUsed = 10;
  f.door.StartMinute = 600;
  f.fake.clock.SetTime(10, 15);
  EXPECT_EQ(f.door.MinutesLeft(), 5);
  f.fake.clock.SetTime(10, 25);
  EXPECT_EQ(f.door.MinutesLeft(), 0);

  // Minute 5 is before the start at 1430, which is taken as a passed midnight: the count begins
  // anew at minute 5 and the full 30 are left.
  f.door.MinutesUsed = 0;
  f.door.StartMinute = 1430;
  f.fake.clock.SetTime(0, 5);
  EXPECT_EQ(f.door.MinutesLeft(), 30);
  EXPECT_EQ(f.door.StartMinute, 5);
}

// Init gives a paging window from 7:00 for 15 hours and a plain emulation. Without a goto template
// GotoXY does nothing, while clearing the screen still works. BeginCall then drops what the
// previous caller left, grants 5 minutes and starts the clock at 13 * 60 + 5 = 785.
TEST(Door, InitPresetsAndBeginCallResets) {
  DoorFixture f;
  Door& d = f.door;
  d.Init();
  EXPECT_EQ(d.PageStart, 420);
  EXPECT_EQ(d.PageHours, 15);
  EXPECT_EQ(d.TimeLimit, 0);
  EXPECT_EQ(d.Emulation.LineFeed(), "\n");
  EXPECT_EQ(d.Emulation.Backspace(), "\b");
  EXPECT_EQ(d.Emulation.ClearScreen(), "\f");
  EXPECT_TRUE(d.Emulation.GotoTemplate().empty());
  d.UserName = "x";
  d.Aborted = true;
  f.fake.clock.SetTime(13, 5);
  d.BeginCall();
  EXPECT_EQ(d.TimeLimit, 5);
  EXPECT_EQ(d.StartMinute, 785);
  EXPECT_TRUE(d.UserName.empty());
  EXPECT_FALSE(d.Aborted);
}

// A refused number leaves PortNumber as it was, here 0.
TEST(Door, PortNumbersOutsideOneToFourAreIgnored) {
  DoorFixture f(false);
  EXPECT_FALSE(f.door.OpenPort(0));
  EXPECT_FALSE(f.door.OpenPort(5));
  f.door.SetPortNumber(5);
  EXPECT_EQ(f.door.PortNumber, 0);
  f.door.SetPortNumber(2);
  EXPECT_EQ(f.door.PortNumber, 2);
}

// The number is kept although the port did not open. Reads must then return 0 at once, since no
// key can come from a line without a carrier.
TEST(Door, PortThatCannotOpenIsReportedLocallyAndHasNoCarrier) {
  DoorFixture f(false);
  f.fake.console.GotoXY(1, 1);
  EXPECT_FALSE(f.door.OpenPort(1));
  EXPECT_EQ(f.door.PortNumber, 1);
  EXPECT_EQ(f.Row(1, 1, 20), " Unable to Open Port");
  EXPECT_FALSE(f.door.Online());
  EXPECT_TRUE(f.door.CarrierLost());
  EXPECT_EQ(f.door.ReadAnyKey(), 0);  // remote: one pass, no waiting
}

// Local mode counts as online with no carrier at all, and the wait for a remote key gives 0
// instead of blocking.
TEST(Door, LocalModeReadsTheKeyboard) {
  DoorFixture f(true);
  EXPECT_TRUE(f.door.Online());
  EXPECT_FALSE(f.door.KeyWaiting());
  f.fake.keyboard.Type("q");
  EXPECT_TRUE(f.door.KeyWaiting());
  EXPECT_EQ(f.door.ReadAnyKey(), 'q');
  EXPECT_EQ(f.door.WaitRemoteKey(), 0);
}

// An attribute is the background times 16 plus the foreground: 1 * 16 + 14 is 0x1E. Background 8
// is sent as colour 0 plus the blink code, which sets the top bit: 0x80 + 12 is 0x8C.
TEST(Door, ColoursReachTheLocalScreenThroughTheInterpreter) {
  DoorFixture f;
  f.door.GotoXY(5, 10);
  f.door.SetColor(14, 1);
  f.door.Write("A");
  EXPECT_EQ(f.fake.video.Char(5, 10), 'A');
  EXPECT_EQ(f.fake.video.Attr(5, 10), 0x1E);  // yellow on blue
  f.door.SetColor(12, 8);                     // a bright background goes out as blink
  f.door.Write("B");
  EXPECT_EQ(f.fake.video.Attr(6, 10), 0x8C);
}

// The window ends at row 24, so a move to row 25 is ignored on the local screen, and a caller's
// text cannot land on the status line that way.
TEST(Door, CursorOutsideTheWindowLeavesTheLocalCursor) {
  DoorFixture f;
  f.door.GotoXY(7, 3);
  f.door.GotoXY(1, 25);
  EXPECT_EQ(f.fake.console.WhereX(), 7);
  EXPECT_EQ(f.fake.console.WhereY(), 3);
}

// ClearBelow runs from the cursor's row to 24, here a single pass. It clears whole rows from
// column 1, then puts the cursor back at column 3.
TEST(Door, ClearBelowOnTheLastRowClearsOneRowAndReturns) {
  DoorFixture f;
  for (int row = 22; row <= 24; ++row) {
    f.door.GotoXY(1, static_cast<uint8_t>(row));
    f.door.Write("xxxx");
  }
  f.door.GotoXY(3, 24);
  f.door.ClearBelow();
  EXPECT_EQ(f.Row(24, 1, 4), "    ");
  EXPECT_EQ(f.Row(23, 1, 4), "xxxx");
  EXPECT_EQ(f.fake.console.WhereX(), 3);
  EXPECT_EQ(f.fake.console.WhereY(), 24);
}

// Deleting row 5 pulls "six" up into it. ClrScr redraws the status line as its last step.
TEST(Door, ClrScrAndDelLineActLocally) {
  DoorFixture f;
  f.door.UserName = "Sysop Local";
  f.fake.console.ClrScr();
  f.door.GotoXY(1, 5);
  f.door.Write("five");
  f.door.GotoXY(1, 6);
  f.door.Write("six");
  f.door.GotoXY(1, 5);
  f.door.DelLine();
  EXPECT_EQ(f.Row(5, 1, 4), "six ");
  f.door.ClrScr();
  EXPECT_EQ(f.Row(5, 1, 4), "    ");
  EXPECT_EQ(f.fake.console.WhereY(), 1);
  EXPECT_EQ(f.Row(25, 1, 6), " Sysop");  // the status line was redrawn
}

// An operation whose template is empty returns before it touches either screen, so the "z"
// outlasts the line and screen clears.
TEST(Door, EmptyTemplatesSwitchOperationsOff) {
  DoorFixture f;
  f.door.Emulation = EmulationRecord{};
  f.door.GotoXY(9, 9);
  f.door.Write("z");
  f.door.GotoXY(5, 5);
  EXPECT_EQ(f.fake.console.WhereX(), 2);  // the cursor never moved: "z" went to (1, 1)
  f.door.ClrEol();
  f.door.DelLine();
  f.door.ClrScr();
  EXPECT_EQ(f.fake.video.Char(1, 1), 'z');
}

TEST(DoorStatusLine, PiecesSeparatorsAndWidth) {
  DoorFixture f(false);
  f.door.UserName = "John Smith";
  f.door.TimeLimit = 45;
  f.door.SetBaud(115200);
  f.fake.clock.SetTime(13, 5);
  // No minute has passed since the start, so the line shows the whole limit, 45.
  f.door.StartMinute = f.door.MinuteOfDay();
  // A marker in the one column the line must leave alone.
  f.fake.video.Char(80, 25) = '#';
  f.door.UpdateStatusLine();
  const std::string bar = "\xb3";
  const std::string expected = " John Smith " + bar + "Time:45" + bar + "Baud 115200" + bar +
                               " 1:05p" + bar + "03/05/94" + bar + "420k" + bar + " Carrier Lost" +
                               bar + "[H]elp" + bar;
  EXPECT_EQ(f.Row(25, 1, static_cast<int>(expected.size())), expected);
  EXPECT_EQ(f.Row(25, static_cast<int>(expected.size()) + 1, 79),
            std::string(79 - expected.size(), ' '));
  EXPECT_EQ(f.fake.video.Char(80, 25), '#');
  EXPECT_EQ(f.fake.video.Attr(1, 25), 0x70);  // black on light grey

  f.door.Local = true;
  // The padded name takes 72 columns and its bar one more, so just the six characters "Time:4" fit
  // before column 79; the 5 is cut off.
  f.door.UserName = std::string(70, 'n');
  f.door.UpdateStatusLine();
  EXPECT_EQ(f.Row(25, 1, 79), " " + std::string(70, 'n') + " " + bar + "Time:4");
  f.door.UserName.clear();
  // Local is still true here, so this also shows that a chat request comes before "Local".
  f.door.ChatRequested = true;
  f.door.UpdateStatusLine();
  EXPECT_EQ(f.Row(25, 1, 8), "  " + bar + "Time:");
  EXPECT_NE(f.Row(25).find("Chat Request"), std::string::npos);
}

TEST(DoorStatusLine, KeyHelpOnlyForRemoteCallers) {
  DoorFixture f(true);
  f.door.UpdateStatusLine();
  const std::string before = f.Row(25);
  f.door.ShowKeyHelp();
  EXPECT_EQ(f.Row(25), before);
  f.door.Local = false;
  f.door.ShowKeyHelp();
  EXPECT_EQ(f.Row(25, 1, 20), "  F1 Chat     F2 Boo");
  EXPECT_EQ(f.fake.video.Attr(3, 25), 0x7E);  // yellow on light grey
}

// Gives each test a program folder and a separate current folder, so that the place a record was
// found shows in its name.
class EmulationFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.Path();
    fs::create_directories(root_ / "prog");
    fs::create_directories(root_ / "cwd");
    fs::current_path(root_ / "cwd");
  }
  // Writes a record holding just a name, then cuts the bytes or fills them with "x" to the size
  // asked for, which yields files that are too short or too long.
  static void WriteRecord(const fs::path& path, const std::string& name, size_t size) {
    EmulationRecord r;
    r.SetText(EmulationRecord::kName, name);
    std::ofstream out(path, std::ios::binary);
    std::string bytes(reinterpret_cast<const char*>(r.bytes.data()), EmulationRecord::kSize);
    bytes.resize(size, 'x');
    out << bytes;
  }
  TempFolder scratch_;  // restores the current folder and removes everything at the end
  fs::path root_;
};

TEST_F(EmulationFiles, ProgramFolderFirstThenCurrentFolder) {
  DoorFixture f;
  // Just the folder of this path matters to the search; no program file is created there.
  f.fake.system.programPath = (root_ / "prog" / "TAVDOR").string();
  EXPECT_FALSE(f.door.LoadEmulation("ansi"));

  WriteRecord(root_ / "cwd" / "ANSI.EMU", "CWD", 88);
  WriteRecord(root_ / "prog" / "ANSI.EMU", "PROG", 100);  // longer: its first record counts
  ASSERT_TRUE(f.door.LoadEmulation("ansi"));
  EXPECT_EQ(f.door.Emulation.Name(), "PROG");

  // At 87 bytes the file is one short of a full record, so it is passed over and the search goes
  // on to the current folder.
  WriteRecord(root_ / "prog" / "ANSI.EMU", "SHORT", 87);
  ASSERT_TRUE(f.door.LoadEmulation("ansi"));
  EXPECT_EQ(f.door.Emulation.Name(), "CWD");

  // With only the short file left, the load fails and does not settle for a partial record.
  fs::remove(root_ / "cwd" / "ANSI.EMU");
  EXPECT_FALSE(f.door.LoadEmulation("ansi"));
}

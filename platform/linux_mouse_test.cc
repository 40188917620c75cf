/*
 * Feeds made-up reports straight into the tracker, without a terminal, and checks position, held
 * buttons and press counts. Reports number the buttons 0 left, 2 right and 3 for a release that
 * names none, whereas TakePresses takes 0 for left and 1 for right.
 */
#include "platform/linux_mouse.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

MouseReport Press(int button, int column, int row) {
  MouseReport r;
  r.button = button;
  r.pressed = true;
  r.column = column;
  r.row = row;
  return r;
}

MouseReport Release(int button, int column, int row) {
  MouseReport r = Press(button, column, row);
  r.pressed = false;
  return r;
}

TEST(MouseTrackerTest, PressesCountUntilReadAndPositionsAreEighthsOfACell) {
  MouseTracker m;
  m.Report(Press(0, 12, 5));
  m.Report(Release(0, 12, 5));
  m.Report(Press(0, 13, 5));
  EXPECT_EQ(m.x, 12 * 8);  // column 13 spans 96..103
  EXPECT_EQ(m.y, 4 * 8);
  EXPECT_EQ(m.buttons, 1);
  EXPECT_EQ(m.TakePresses(0), 2);
  EXPECT_EQ(m.TakePresses(0), 0);
  EXPECT_EQ(m.TakePresses(1), 0);
  m.Report(Press(2, 1, 1));
  // The left button is still held from the press at column 13, so bits 0 and 1 make 3.
  EXPECT_EQ(m.buttons, 3);
  EXPECT_EQ(m.TakePresses(1), 1);
  m.Report(Release(0, 1, 1));
  EXPECT_EQ(m.buttons, 2);
}

TEST(MouseTrackerTest, ReportsOffTheScreenAreTakenAtTheNearestCell) {
  // The last case lies one cell past each edge: column 81 is taken as 80, 79 * 8 = 632, and row 26
  // as 25, 24 * 8 = 192.
  const struct {
    int column, row, x, y;
  } cases[] = {{200, 300, 79 * 8, 24 * 8}, {0, 0, 0, 0}, {-5, 12, 0, 11 * 8}, {81, 26, 632, 192}};
  for (const auto& c : cases) {
    MouseTracker m;
    m.Report(Press(0, c.column, c.row));
    EXPECT_EQ(m.x, c.x);
    EXPECT_EQ(m.y, c.y);
  }
  MouseTracker m;
  m.SetPosition(5000, -3);
  EXPECT_EQ(m.x, MouseTracker::kMaxX);
  EXPECT_EQ(m.y, 0);
}

TEST(MouseTrackerTest, WheelMiddleAndMotionCountNoPress) {
  MouseTracker m;
  MouseReport wheel = Press(0, 30, 10);
  wheel.wheel = true;
  m.Report(wheel);
  m.Report(Press(1, 30, 10));
  MouseReport drag = Press(0, 31, 11);
  drag.motion = true;
  m.Report(drag);
  EXPECT_EQ(m.TakePresses(0), 0);
  EXPECT_EQ(m.TakePresses(1), 0);
  // The drag still has pressed set, but motion returns before the button code, so no bit changes.
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.x, 30 * 8);  // the drag moved the pointer
}

TEST(MouseTrackerTest, ReleaseThatNamesNoButtonReleasesAll) {
  MouseTracker m;
  m.Report(Press(0, 1, 1));
  m.Report(Press(2, 1, 1));
  m.Report(Release(3, 1, 1));
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.TakePresses(0), 1);  // the presses stay counted
}

TEST(MouseTrackerTest, ResetCentresAndForgetsPresses) {
  MouseTracker m;
  m.Report(Press(0, 3, 3));
  m.Reset();
  // Half of 80 * 8 = 640 across, and below half of 25 * 8 = 200 down.
  EXPECT_EQ(m.x, 320);
  EXPECT_EQ(m.y, 100);
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.TakePresses(0), 0);
}

}  // namespace
}  // namespace platform

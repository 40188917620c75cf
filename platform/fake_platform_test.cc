#include "platform/fake_platform.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Holds keep the keys after them back: a condition until it is true, an action's hold from the
// look after the action ran; a read into a hold that is not over finds no key to wait for.
TEST(FakeKeyboardTest, HoldsKeepTheFollowingKeysBack) {
  FakeKeyboard keys;
  bool ready = false;
  int runs = 0;
  int taken = 1;
  keys.Key('a');
  keys.When([&] { return ready; });
  keys.Key('b');
  keys.Then([&] { ++runs; }, [&] { return taken > 0; });
  keys.Key('c');

  EXPECT_EQ(keys.ReadKey(), 'a');
  EXPECT_FALSE(keys.KeyPressed());
  EXPECT_THROW(keys.ReadKey(), FakeKeyboard::Exhausted);
  ready = true;
  EXPECT_EQ(keys.Left(), 4u);
  EXPECT_EQ(keys.ReadKey(), 'b');
  // The hold is over at once, yet the look that ran the action sees no key: a click is read
  // only after the look that delivered it.
  EXPECT_FALSE(keys.KeyPressed());
  EXPECT_EQ(runs, 1);
  taken = 0;
  EXPECT_FALSE(keys.KeyPressed());
  taken = 1;
  EXPECT_TRUE(keys.KeyPressed());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(keys.ReadKey(), 'c');
  EXPECT_TRUE(keys.Empty());
}

// A plain action runs once when reached and lets the keys after it through at once; a gap
// hides them from one look only.
TEST(FakeKeyboardTest, ActionsAndGapsBetweenKeys) {
  FakeKeyboard keys;
  int runs = 0;
  keys.Then([&] { ++runs; });
  keys.Key('x');
  keys.Gap();
  keys.Extended(0x3b);
  EXPECT_TRUE(keys.KeyPressed());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(keys.ReadKey(), 'x');
  EXPECT_FALSE(keys.KeyPressed());
  EXPECT_TRUE(keys.KeyPressed());
  EXPECT_EQ(keys.ReadKey(), 0);
  EXPECT_EQ(keys.ReadKey(), 0x3b);
  EXPECT_THROW(keys.ReadKey(), FakeKeyboard::Exhausted);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace platform

/*
 * Runs MenuInit, MenuDraw and MenuChoose against a fake screen and a scripted keyboard and mouse,
 * then compares characters, attributes and the final Selected. Input is queued before MenuChoose
 * is called, because the call returns only once a key or click has chosen an item or Escape has
 * come. Checking that the script is used up shows that the menu returned on the last event and no
 * sooner.
 */
#include "setup/menu_control.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/keyboard.h"
#include "setup/scripted_input.h"

namespace {

using platform::scan::kDown;
using platform::scan::kUp;

// An attribute holds the background in its high four bits and the foreground in its low four, so
// 0x7F is white (15) on grey (7).
constexpr uint8_t kFrameAttr = 0x0E;    // yellow on black
constexpr uint8_t kPlain = 0x07;        // grey on black
constexpr uint8_t kPlainHot = 0x0F;     // white on black
constexpr uint8_t kSelected = 0x70;     // black on grey
constexpr uint8_t kSelectedHot = 0x7F;  // white on grey

// The frame's bars stand in columns 2 and 21, the item text in columns 3 to 20 and the items on
// rows 3 to 5. The texts are padded to the width of 18 so that the right bar meets the corners.
// The constructor draws nothing; a test that reads the screen calls MenuDraw first.
struct MenuRig : SetupRig {
  MenuControl menu;
  MenuRig() {
    MenuInit(menu, 2, 2, 18, 3, {" Configuration    ", " Install          ", " Quit             "},
             colour::kYellow);
  }
  // Attributes of an item row's 18 text cells, as a compact string: h hot, s selected, . plain.
  std::string ItemLook(int item) const {
    std::string look;
    for (int c = 3; c <= 20; ++c) {
      const uint8_t a = Attr(c, 2 + item);
      // An attribute outside the four known ones becomes '?', so a failed comparison shows which
      // cell has the wrong colour.
      look.push_back(a == kSelectedHot ? 'H'
                     : a == kSelected  ? 's'
                     : a == kPlainHot  ? 'h'
                     : a == kPlain     ? '.'
                                       : '?');
    }
    return look;
  }
};

TEST(MenuDrawTest, FrameItemsAndHighlightCellByCell) {
  MenuRig rig;
  MenuDraw(rig.toolkit, rig.menu);
  EXPECT_EQ(rig.Row(2, 2, 21), "\xDA" + std::string(18, '\xC4') + "\xBF");
  EXPECT_EQ(rig.Row(3, 2, 21), "\xB3 Configuration    \xB3");
  EXPECT_EQ(rig.Row(4, 2, 21), "\xB3 Install          \xB3");
  EXPECT_EQ(rig.Row(5, 2, 21), "\xB3 Quit             \xB3");
  EXPECT_EQ(rig.Row(6, 2, 21), "\xC0" + std::string(18, '\xC4') + "\xD9");
  for (int row = 2; row <= 6; ++row) {
    EXPECT_EQ(rig.Attr(2, row), kFrameAttr) << row;
    EXPECT_EQ(rig.Attr(21, row), kFrameAttr) << row;
  }
  EXPECT_EQ(rig.ItemLook(1), "sH" + std::string(16, 's'));
  EXPECT_EQ(rig.ItemLook(2), ".h" + std::string(16, '.'));
  EXPECT_EQ(rig.ItemLook(3), ".h" + std::string(16, '.'));
  // The cells just outside the bars must still be untouched.
  EXPECT_EQ(rig.fake.video.Char(1, 3), 0);
  EXPECT_EQ(rig.fake.video.Char(22, 3), 0);
}

TEST(MenuDrawTest, RightBarFollowsTheItemTextWhileTheLinesKeepTheWidth) {
  SetupRig rig;
  MenuControl menu;
  // The lines run from column 5 to 14 whatever the items hold. Nothing pads a short text, so " ab"
  // puts its right bar in column 9 and " cdefg" in column 12.
  MenuInit(menu, 5, 1, 8, 2, {" ab", " cdefg"}, colour::kWhite);
  MenuDraw(rig.toolkit, menu);
  EXPECT_EQ(rig.Row(1, 5, 14), "\xDA" + std::string(8, '\xC4') + "\xBF");
  EXPECT_EQ(rig.Row(2, 5, 9), "\xB3 ab\xB3");
  EXPECT_EQ(rig.Row(3, 5, 12), "\xB3 cdefg\xB3");
}

TEST(MenuDrawTest, AfterEscapeTheNextDrawHighlightsTheFirstItem) {
  MenuRig rig;
  rig.menu.Selected = 3;
  rig.input.Key(key::kEscape);
  MenuChoose(rig.toolkit, rig.menu);
  EXPECT_EQ(rig.menu.Selected, 0);
  // MenuDraw turns a Selected of 0 into 1 before drawing; the earlier choice of item 3 is not
  // remembered.
  MenuDraw(rig.toolkit, rig.menu);
  EXPECT_EQ(rig.menu.Selected, 1);
  EXPECT_EQ(rig.ItemLook(1), "sH" + std::string(16, 's'));
}

struct ChooseCase {
  const char* name;
  int start;
  std::function<void(ScriptedInput&)> script;
  int chosen;
};
// GoogleTest finds this by its name and prints the case's name instead of raw bytes.
void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.name; }

class MenuChooseKeysTest : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(MenuChooseKeysTest, EndsOnTheExpectedItemWithNothingLeftOver) {
  MenuRig rig;
  // Set before the draw so that the highlight on the screen agrees with it. A start must be 1 to
  // 3, as MenuDraw would change 0 to 1.
  rig.menu.Selected = static_cast<uint8_t>(GetParam().start);
  MenuDraw(rig.toolkit, rig.menu);
  GetParam().script(rig.input);
  MenuChoose(rig.toolkit, rig.menu);
  EXPECT_EQ(rig.menu.Selected, GetParam().chosen);
  EXPECT_TRUE(rig.input.Done());
}

// In NoWrapAtTheEnd the highlight goes 1, 2, 3 and the third Down is dropped. In OtherKeysIgnored
// the space matches no item, although each text contains one: its first occurrence is at index 0,
// and a hot letter must be found first at index 1. GoogleTest accepts only letters, digits and
// underscores in the case names.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChooseKeysTest,
    ::testing::Values(
        ChooseCase{"DownThenEnter", 1, [](auto& in) { in.Extended(kDown).Key(13); }, 2},
        ChooseCase{"NoWrapAtTheEnd", 1,
                   [](auto& in) { in.Extended(kDown).Extended(kDown).Extended(kDown).Key(13); }, 3},
        ChooseCase{"NoWrapAtTheTop", 1, [](auto& in) { in.Extended(kUp).Key(13); }, 1},
        ChooseCase{"LetterPIsDownXChooses", 1, [](auto& in) { in.Type("PX"); }, 2},
        ChooseCase{"LetterHIsUpLowerEChooses", 3, [](auto& in) { in.Type("He"); }, 2},
        ChooseCase{"CapitalEChooses", 2, [](auto& in) { in.Type("E"); }, 2},
        ChooseCase{"EscapeGivesZero", 2, [](auto& in) { in.Key(27); }, 0},
        ChooseCase{"LowerHotLetter", 1, [](auto& in) { in.Type("q"); }, 3},
        ChooseCase{"UpperHotLetter", 3, [](auto& in) { in.Type("I"); }, 2},
        ChooseCase{"HotLetterWithoutMovingFirst", 2, [](auto& in) { in.Type("c"); }, 1},
        ChooseCase{"OtherKeysIgnored", 1,
                   [](auto& in) { in.Type("zn1 ").Extended(platform::scan::kF1).Key(13); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An extended key other than the arrows is no key of the menu's: ignored, also where its scan
// code is an item's hot letter ("Q" PgDn, "I" PgUp, "C" F9) or a choosing letter ("X" F12,
// "E"). The arrows only move the highlight.
TEST(MenuChooseTest, ExtendedKeysAreNoLetters) {
  namespace scan = platform::scan;
  for (uint8_t code : {scan::kPageDown, scan::kPageUp, scan::kF9, uint8_t{0x58}, uint8_t{0x45},
                       scan::kF1, scan::kF10, scan::kHome, scan::kEnd, scan::kInsert, scan::kDelete,
                       scan::kLeft, scan::kRight}) {
    MenuRig rig;
    MenuDraw(rig.toolkit, rig.menu);
    rig.input.Extended(code).Key(13);
    MenuChoose(rig.toolkit, rig.menu);
    EXPECT_EQ(rig.menu.Selected, 1) << int(code);
    // For 0x58 and 0x45 ("X" and "E") Selected would be 1 even if the code were taken as a letter;
    // only the Enter left in the script would give that away.
    EXPECT_TRUE(rig.input.Done()) << int(code);
  }
}

TEST(MenuChooseTest, HotLettersAreCaseBlindOnlyForLowerCaseKeys) {
  SetupRig rig;
  MenuControl menu;
  MenuInit(menu, 1, 1, 10, 2, {" alpha", " Beta"}, colour::kWhite);
  rig.input.Type("A").Key(13);
  MenuChoose(rig.toolkit, menu);
  EXPECT_EQ(menu.Selected, 1);  // "A" is no hot letter of " alpha"; Enter chose item 1
  EXPECT_TRUE(rig.input.Done());
  // "b" is also tried as "B", which stands at index 1 of " Beta". A capital is tried only as it
  // is, which is why "A" failed above.
  rig.input.Type("b");
  MenuChoose(rig.toolkit, menu);
  EXPECT_EQ(menu.Selected, 2);
  rig.input.Type("a");
  MenuChoose(rig.toolkit, menu);
  EXPECT_EQ(menu.Selected, 1);
}

TEST(MenuChooseTest, MovingTheHighlightRedrawsBothItems) {
  MenuRig rig;
  MenuDraw(rig.toolkit, rig.menu);
  // Escape sets Selected to 0 without redrawing, so the screen still shows the highlight that Down
  // moved to item 2.
  rig.input.Extended(kDown).Key(27);
  MenuChoose(rig.toolkit, rig.menu);
  EXPECT_EQ(rig.ItemLook(1), ".h" + std::string(16, '.'));
  EXPECT_EQ(rig.ItemLook(2), "sH" + std::string(16, 's'));
}

TEST(MenuChooseTest, FirstClickHighlightsSecondChooses) {
  MenuRig rig;
  MenuDraw(rig.toolkit, rig.menu);
  rig.input.Click(10, 4);
  bool highlightedBeforeSecondClick = false;
  // The script reaches this condition only after the first click has been read, and the second
  // click waits behind it, so it sees the state between the two.
  rig.input.When([&] {
    highlightedBeforeSecondClick = rig.menu.Selected == 2 && rig.ItemLook(2)[0] == 's';
    return true;
  });
  rig.input.Click(10, 4);
  MenuChoose(rig.toolkit, rig.menu);
  EXPECT_TRUE(highlightedBeforeSecondClick);
  EXPECT_EQ(rig.menu.Selected, 2);
  EXPECT_TRUE(rig.input.Done());
}

TEST(MenuChooseTest, AClickOnTheHighlightedItemChoosesAtOnce) {
  MenuRig rig;
  // Column 3 is the first one that counts as a click, and row 3 less Top gives item 1, which
  // MenuInit has already selected.
  rig.input.Click(3, 3);
  MenuChoose(rig.toolkit, rig.menu);
  EXPECT_EQ(rig.menu.Selected, 1);
  EXPECT_TRUE(rig.input.Done());
}

TEST(MenuChooseTest, ClicksOnTheFrameOutsideOrOffTheScreenDoNothing) {
  MenuRig rig;
  MenuDraw(rig.toolkit, rig.menu);
  const auto before = rig.fake.video.bytes;
  // Frame corners and bars, the top line, the last text column (the click area ends one
  // short of the right bar), the bottom line, far away, and positions off the screen.
  rig.input.Click(2, 4).Click(21, 4).Click(10, 2).Click(20, 4).Click(10, 6).Click(70, 20);
  rig.input.ClickAt(-40, -40).ClickAt(100000, 25).ClickAt(20, 100000).ClickAt(-1, 24);
  rig.input.Click(3, 3, 1);  // a right click is not read by the menu at all
  // None of these clicks makes MenuChoose return, so the fake idle's limit has to end the call.
  EXPECT_THROW(MenuChoose(rig.toolkit, rig.menu), platform::FakeIdle::Runaway);
  EXPECT_EQ(rig.menu.Selected, 1);
  EXPECT_EQ(rig.fake.video.bytes, before);
  // The right click stays in the script because its press counter is never read.
  EXPECT_EQ(rig.input.Left(), 1u);
}

TEST(MenuChooseTest, AClickOnAnotherItemAfterKeysMovesTheHighlightOnly) {
  MenuRig rig;
  MenuDraw(rig.toolkit, rig.menu);
  // Down moves from item 1 to 2, the click on row 5 moves on to item 3, and Enter chooses it.
  rig.input.Extended(kDown).Click(5, 5).Key(13);
  MenuChoose(rig.toolkit, rig.menu);
  EXPECT_EQ(rig.menu.Selected, 3);
  EXPECT_EQ(rig.ItemLook(2), ".h" + std::string(16, '.'));
  EXPECT_EQ(rig.ItemLook(3), "sH" + std::string(16, 's'));
}

}  // namespace

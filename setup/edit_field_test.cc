#include "setup/edit_field.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/keyboard.h"
#include "setup/scripted_input.h"

namespace {

namespace scan = platform::scan;

struct FieldOutcome {
  std::string text;
  bool escaped = false;
  std::string shown;  // the field's row from its start to column 76
};

// Runs EditField on a text written at (column, 8), as the editor's screens do.
FieldOutcome EditAt(int column, const std::string& initial, size_t capacity,
                    const std::function<void(ScriptedInput&)>& script) {
  SetupRig rig;
  rig.toolkit.SetColors(colour::kWhite, colour::kMagenta);
  rig.toolkit.WriteAt(column - 1, 8, std::string(34, ' '));
  rig.toolkit.WriteAt(column, 8, initial);
  rig.fake.console.GotoXY(column, 8);
  script(rig.input);
  FieldOutcome out;
  out.text = initial;
  EditField(rig.toolkit, out.text, capacity, out.escaped);
  EXPECT_TRUE(rig.input.Done()) << "the field ended before the script did";
  out.shown = rig.Row(8, column, 76);
  return out;
}

struct FieldCase {
  const char* name;
  std::string initial;
  std::function<void(ScriptedInput&)> script;
  std::string expected;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class EditFieldKeysTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(EditFieldKeysTest, GivesTheExpectedTextAndShowsIt) {
  const FieldCase& c = GetParam();
  const FieldOutcome out = EditAt(44, c.initial, 25, c.script);
  EXPECT_EQ(out.text, c.expected);
  EXPECT_FALSE(out.escaped);
  // What stands on the screen starts with the text, and nothing of the old text survives
  // behind it unless it is still part of the text.
  EXPECT_EQ(out.shown.substr(0, c.expected.size()), c.expected);
  EXPECT_EQ(out.shown.find_first_not_of(' ', c.expected.size()), std::string::npos)
      << "[" << out.shown << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditFieldKeysTest,
    ::testing::Values(
        FieldCase{"TypingReplacesAnUntouchedText", "Jack Sysop",
                  [](auto& in) { in.Type("abc").Key(13); }, "abc"},
        FieldCase{"EndThenTypeAppends", "Jack Sysop",
                  [](auto& in) { in.Extended(scan::kEnd).Type("X").Key(13); }, "Jack SysopX"},
        FieldCase{"BackspaceAtTheFirstCharacterDoesNothing", "Jack",
                  [](auto& in) { in.Key(8).Key(13); }, "Jack"},
        FieldCase{"BackspaceAfterTheLastRemovesIt", "Jack",
                  [](auto& in) { in.Extended(scan::kEnd).Key(8).Key(13); }, "Jac"},
        FieldCase{"BackspaceInsideRemovesTheOneBefore", "Jack",
                  [](auto& in) { in.Extended(scan::kRight).Extended(scan::kRight).Key(8).Key(13); },
                  "Jck"},
        FieldCase{"TypingAfterMovingOverwrites", "Jack",
                  [](auto& in) { in.Extended(scan::kRight).Type("ok").Key(13); }, "Jokk"},
        FieldCase{"DeleteUntouchedRemovesTheFirst", "Jack",
                  [](auto& in) { in.Extended(scan::kDelete).Key(13); }, "ack"},
        FieldCase{"DeleteLeavesTheFieldUntouched", "Jack",
                  [](auto& in) { in.Extended(scan::kDelete).Type("z").Key(13); }, "z"},
        FieldCase{"DeletePastTheEndRemovesNothing", "Jack",
                  [](auto& in) { in.Extended(scan::kEnd).Extended(scan::kDelete).Key(13); },
                  "Jack"},
        FieldCase{"LeftThenDeleteInside", "Jack",
                  [](auto& in) {
                    in.Extended(scan::kEnd).Extended(scan::kLeft).Extended(scan::kDelete).Key(13);
                  },
                  "Jac"},
        FieldCase{"HomeKeepsEditingInPlace", "Jack",
                  [](auto& in) { in.Extended(scan::kEnd).Extended(scan::kHome).Type("P").Key(13); },
                  "Pack"},
        FieldCase{"RightStopsAtTheEnd", "ab",
                  [](auto& in) {
                    for (int i = 0; i < 5; ++i) in.Extended(scan::kRight);
                    in.Type("c").Key(13);
                  },
                  "abc"},
        FieldCase{"DownEndsTheField", "Jack", [](auto& in) { in.Type("Jo").Extended(scan::kDown); },
                  "Jo"},
        FieldCase{"OtherKeysAreIgnored", "Jack",
                  [](auto& in) {
                    in.Extended(scan::kF1).Extended(scan::kUp).Key(1).Key(127).Key(200).Key(13);
                  },
                  "Jack"},
        FieldCase{"AClickOnTheRowPlacesTheCursor", "Jack Sysop",
                  [](auto& in) { in.Click(46, 8).Type("Z").Key(13); }, "JaZk Sysop"},
        FieldCase{"AClickPastTheEndAppends", "Jack",
                  [](auto& in) { in.Click(60, 8).Type("s").Key(13); }, "Jacks"},
        FieldCase{"AClickOnAnotherRowDoesNothing", "Jack",
                  [](auto& in) { in.Click(46, 9).Type("Z").Key(13); }, "Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditFieldTest, EscapeSetsTheFlagAndKeepsTheChanges) {
  const FieldOutcome out = EditAt(44, "Jack", 25, [](auto& in) { in.Type("Bo").Key(27); });
  EXPECT_TRUE(out.escaped);
  EXPECT_EQ(out.text, "Bo");
}

TEST(EditFieldTest, AClickOnTheCancelLabelActsAsEscape) {
  for (int column : {33, 40, 47}) {
    const FieldOutcome out = EditAt(44, "Jack", 25, [&](auto& in) { in.Click(column, 16); });
    EXPECT_TRUE(out.escaped) << column;
    EXPECT_EQ(out.text, "Jack");
  }
  const FieldOutcome outside =
      EditAt(44, "Jack", 25, [](auto& in) { in.Click(48, 16).Click(32, 16).Key(13); });
  EXPECT_FALSE(outside.escaped);
}

TEST(EditFieldTest, TheCapacityStopsTyping) {
  const FieldOutcome out =
      EditAt(44, "Dorinfo1.DEF", 13, [](auto& in) { in.Type("ABCDEFGHIJKLMNOPQRST").Key(13); });
  EXPECT_EQ(out.text, "ABCDEFGHIJKLM");
  EXPECT_EQ(out.shown.substr(0, 14), "ABCDEFGHIJKLM ");
}

TEST(EditFieldTest, NothingIsTypedIntoColumn63OrBeyond) {
  // A field starting at column 44 takes 19 characters (columns 44 to 62), whatever its
  // capacity; further typing and moving right are ignored.
  const FieldOutcome out = EditAt(44, "", 25, [](auto& in) {
    in.Type(std::string(30, 'x'));
    in.Extended(scan::kRight).Extended(scan::kEnd).Type("yy").Key(13);
  });
  EXPECT_EQ(out.text, std::string(19, 'x'));
  EXPECT_EQ(out.shown.substr(19, 1), " ");
}

TEST(EditFieldTest, AClearedFieldIsBlankedTwentySixWide) {
  SetupRig rig;
  rig.toolkit.SetColors(colour::kWhite, colour::kMagenta);
  rig.toolkit.WriteAt(44, 8, std::string(30, '#'));
  rig.fake.console.GotoXY(44, 8);
  rig.input.Type("a").Key(13);
  std::string text = "####";
  bool escaped = false;
  EditField(rig.toolkit, text, 25, escaped);
  EXPECT_EQ(rig.Row(8, 44, 73), "a" + std::string(25, ' ') + "####");
  EXPECT_EQ(rig.Attr(44, 8), 0x5F);  // the typed character in the current colours
}

struct PathOutcome {
  PathExit exit;
  std::string text;
};

// Runs EditPath on the source field (row 10) or the target field (row 13) at column 17.
PathOutcome EditPathOn(int row, const std::string& initial,
                       const std::function<void(ScriptedInput&)>& script,
                       std::string* shownRow = nullptr) {
  SetupRig rig;
  rig.toolkit.SetColors(colour::kYellow, colour::kBlack);
  rig.toolkit.WriteAt(17, row, initial);
  rig.fake.console.GotoXY(17, row);
  script(rig.input);
  PathOutcome out{PathExit::Finished, initial};
  out.exit = EditPath(rig.toolkit, out.text, 10, 13);
  EXPECT_TRUE(rig.input.Done());
  if (shownRow) *shownRow = rig.Row(row, 17, 80);
  return out;
}

TEST(EditPathTest, HowTheFieldsAreLeft) {
  struct Case {
    const char* name;
    int row;
    std::function<void(ScriptedInput&)> script;
    PathExit exit;
  } cases[] = {
      {"EnterOnSource", 10, [](auto& in) { in.Key(13); }, PathExit::Finished},
      {"DownOnSource", 10, [](auto& in) { in.Extended(scan::kDown); }, PathExit::Finished},
      {"UpOnSourceIgnored", 10, [](auto& in) { in.Extended(scan::kUp).Key(13); },
       PathExit::Finished},
      {"DownOnTarget", 13, [](auto& in) { in.Extended(scan::kDown); }, PathExit::Finished},
      {"UpOnTarget", 13, [](auto& in) { in.Extended(scan::kUp); }, PathExit::BackToSource},
      {"EscapeOnSource", 10, [](auto& in) { in.Key(27); }, PathExit::Cancelled},
      {"EscapeOnTarget", 13, [](auto& in) { in.Key(27); }, PathExit::Cancelled},
      {"CancelLabelClick", 13, [](auto& in) { in.Click(35, 16); }, PathExit::Cancelled},
      {"SourceRowClickFromTarget", 13, [](auto& in) { in.Click(30, 10); }, PathExit::BackToSource},
      {"TargetRowClickFromSource", 10, [](auto& in) { in.Click(30, 13); }, PathExit::Finished},
      {"OwnRowClickOnlyPlaces", 13, [](auto& in) { in.Click(18, 13).Type("Z").Key(13); },
       PathExit::Finished},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditPathOn(c.row, "/srv/bbs", c.script).exit, c.exit) << c.name;
  }
  EXPECT_EQ(EditPathOn(13, "/srv/bbs", [](auto& in) { in.Click(18, 13).Type("Z").Key(13); }).text,
            "/Zrv/bbs");
}

TEST(EditPathTest, UntouchedClearBlanks47AndTheColumnLimitHolds) {
  std::string shown;
  const PathOutcome out = EditPathOn(
      10, std::string(60, 'p'), [](auto& in) { in.Type(std::string(50, 'a')).Key(13); }, &shown);
  EXPECT_EQ(out.text, std::string(46, 'a'));  // columns 17 to 62
  EXPECT_EQ(shown.substr(0, 47), std::string(46, 'a') + " ");
  EXPECT_EQ(shown.substr(47, 13), std::string(13, 'p'));  // columns 64 to 76 untouched
}

TEST(EditPathTest, ALongPathIsRewrittenWithinItsRow) {
  SetupRig rig;
  const std::string initial = std::string(100, 'q');
  rig.toolkit.WriteAt(17, 10, initial.substr(0, 63));
  rig.fake.console.GotoXY(17, 10);
  rig.input.Extended(scan::kDelete).Key(13);
  std::string text = initial;
  EXPECT_EQ(EditPath(rig.toolkit, text, 10, 13), PathExit::Finished);
  EXPECT_EQ(text.size(), 99u);
  EXPECT_EQ(rig.Row(11), std::string(80, '\0'));  // nothing spilled onto the next row
  EXPECT_EQ(rig.Attr(17, 10), 0x0E);              // yellow on black
}

}  // namespace

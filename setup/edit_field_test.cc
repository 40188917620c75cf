/*
 * Drives the field editors through scripted keys and clicks, then checks the text, the way the
 * field was left and what the screen row shows. EditAt and EditPathOn each build a fresh SetupRig,
 * write the initial text, put the cursor on its first character and queue the script before
 * calling the editor. The order matters because the editor takes its place from the cursor and
 * reads the queued input until something ends the field, so a script has to finish with such an
 * event. The tests that need special surroundings, such as marker characters beside the field,
 * build their own rig.
 */
#include "setup/edit_field.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/keyboard.h"
#include "setup/scripted_input.h"

namespace {

namespace scan = platform::scan;

// What one EditField run leaves behind; shown lets a test compare the screen with the returned
// text.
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
  // Blanks columns 43 to 76 for a field at column 44. Cells that were never written read back as
  // zero bytes, so without this the check for leftovers behind the text would trip over them.
  rig.toolkit.WriteAt(column - 1, 8, std::string(34, ' '));
  rig.toolkit.WriteAt(column, 8, initial);
  // The editor takes the field's first column from the cursor, so it must stand on the first
  // character and not behind the text just written.
  rig.fake.console.GotoXY(column, 8);
  script(rig.input);
  FieldOutcome out;
  out.text = initial;
  EditField(rig.toolkit, out.text, capacity, out.escaped);
  // Steps left over mean that an earlier key or click ended the field, which the text alone might
  // not reveal.
  EXPECT_TRUE(rig.input.Done()) << "the field ended before the script did";
  out.shown = rig.Row(8, column, 76);
  return out;
}

// One row of the key table: the script runs on initial, and both the returned text and the screen
// must then equal expected.
struct FieldCase {
  const char* name;
  std::string initial;
  std::function<void(ScriptedInput&)> script;
  std::string expected;
};
// GoogleTest picks this up for failure messages, so a failing case is reported by its name.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class EditFieldKeysTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(EditFieldKeysTest, GivesTheExpectedTextAndShowsIt) {
  const FieldCase& c = GetParam();
  // With a start at column 44 the column limit allows 19 characters, fewer than the capacity of
  // 25; the texts in the table stay below both.
  const FieldOutcome out = EditAt(44, c.initial, 25, c.script);
  EXPECT_EQ(out.text, c.expected);
  EXPECT_FALSE(out.escaped);
  // What stands on the screen starts with the text, and nothing of the old text survives
  // behind it unless it is still part of the text.
  EXPECT_EQ(out.shown.substr(0, c.expected.size()), c.expected);
  // The search starts just behind the expected text, so a character left over from a longer old
  // text is found. "Jack" cut to "Jac" must leave a blank at index 3.
  EXPECT_EQ(out.shown.find_first_not_of(' ', c.expected.size()), std::string::npos)
      << "[" << out.shown << "]";
}

// The cases turn on whether the field still counts as untouched. Right, End or a click on its own
// row ends that state, so "ok" typed after one Right overwrites two characters and gives "Jokk".
// Delete and a click on another row do not end it, so the next character replaces everything. A
// click at column 46 is index 46 - 44 = 2, which turns "Jack Sysop" into "JaZk Sysop".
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
                    // End puts the cursor at index 4, behind the text, where Delete has nothing to
                    // remove; Left brings it to index 3, so the "k" goes.
                    in.Extended(scan::kEnd).Extended(scan::kLeft).Extended(scan::kDelete).Key(13);
                  },
                  "Jac"},
        FieldCase{"HomeKeepsEditingInPlace", "Jack",
                  [](auto& in) { in.Extended(scan::kEnd).Extended(scan::kHome).Type("P").Key(13); },
                  "Pack"},
        FieldCase{"RightStopsAtTheEnd", "ab",
                  [](auto& in) {
                    // Five moves in a text of two characters: the cursor has to stop at index 2,
                    // or the next character would land behind a gap.
                    for (int i = 0; i < 5; ++i) in.Extended(scan::kRight);
                    in.Type("c").Key(13);
                  },
                  "abc"},
        FieldCase{"DownEndsTheField", "Jack", [](auto& in) { in.Type("Jo").Extended(scan::kDown); },
                  "Jo"},
        FieldCase{"OtherKeysAreIgnored", "Jack",
                  [](auto& in) {
                    // Up means nothing to a plain field, and the codes 1, 127 and 200 are not
                    // taken as printable. Had one of them been typed, it would have replaced the
                    // whole untouched text.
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

// Escape does not undo: "Bo" has already replaced "Jack" when the key arrives. A caller that wants
// the old text back has to keep its own copy.
TEST(EditFieldTest, EscapeSetsTheFlagAndKeepsTheChanges) {
  const FieldOutcome out = EditAt(44, "Jack", 25, [](auto& in) { in.Type("Bo").Key(27); });
  EXPECT_TRUE(out.escaped);
  EXPECT_EQ(out.text, "Bo");
}

TEST(EditFieldTest, AClickOnTheCancelLabelActsAsEscape) {
  // Both end columns of the label and one between them, so that a limit moved inwards is noticed.
  for (int column : {33, 40, 47}) {
    const FieldOutcome out = EditAt(44, "Jack", 25, [&](auto& in) { in.Click(column, 16); });
    EXPECT_TRUE(out.escaped) << column;
    EXPECT_EQ(out.text, "Jack");
  }
  // The columns directly beside the label, 32 and 48, must not end the field, so Enter is needed
  // to leave it.
  const FieldOutcome outside =
      EditAt(44, "Jack", 25, [](auto& in) { in.Click(48, 16).Click(32, 16).Key(13); });
  EXPECT_FALSE(outside.escaped);
}

TEST(EditFieldTest, TheCapacityStopsTyping) {
  // The first letter clears the old text and the next twelve fill the capacity of 13. The field
  // would end at column 56, well before column 63, so here the capacity is what stops the typing
  // and not the column limit.
  const FieldOutcome out =
      EditAt(44, "Dorinfo1.DEF", 13, [](auto& in) { in.Type("ABCDEFGHIJKLMNOPQRST").Key(13); });
  EXPECT_EQ(out.text, "ABCDEFGHIJKLM");
  EXPECT_EQ(out.shown.substr(0, 14), "ABCDEFGHIJKLM ");
}

TEST(EditFieldTest, NothingIsTypedIntoColumn63OrBeyond) {
  // A field starting at column 44 takes 19 characters (columns 44 to 62), whatever its
  // capacity; further typing and moving right are ignored.
  const FieldOutcome out = EditAt(44, "", 25, [](auto& in) {
    // Only 19 of the 30 characters fit; the other eleven are dropped and do not overwrite the last
    // one.
    in.Type(std::string(30, 'x'));
    // Neither key may bring the cursor to a place where typing works again, so the two "y" have to
    // vanish as well.
    in.Extended(scan::kRight).Extended(scan::kEnd).Type("yy").Key(13);
  });
  EXPECT_EQ(out.text, std::string(19, 'x'));
  // Index 19 of the row is column 44 + 19 = 63, the first one the text may not reach.
  EXPECT_EQ(out.shown.substr(19, 1), " ");
}

TEST(EditFieldTest, AClearedFieldIsBlankedTwentySixWide) {
  SetupRig rig;
  rig.toolkit.SetColors(colour::kWhite, colour::kMagenta);
  // Thirty markers cover columns 44 to 73. Clearing blanks 26 cells, columns 44 to 69, so exactly
  // the four markers in columns 70 to 73 must survive.
  rig.toolkit.WriteAt(44, 8, std::string(30, '#'));
  rig.fake.console.GotoXY(44, 8);
  rig.input.Type("a").Key(13);
  std::string text = "####";
  bool escaped = false;
  EditField(rig.toolkit, text, 25, escaped);
  EXPECT_EQ(rig.Row(8, 44, 73), "a" + std::string(25, ' ') + "####");
  // The high digit 5 is the magenta background and the low digit F the white foreground.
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
  // The exit value is only a placeholder until EditPath returns; the text is edited in place
  // inside the outcome.
  PathOutcome out{PathExit::Finished, initial};
  // Both rows are passed whichever field is edited; the cursor's row, set above, decides between
  // them.
  out.exit = EditPath(rig.toolkit, out.text, 10, 13);
  EXPECT_TRUE(rig.input.Done());
  // Optional, because most callers look only at the exit or the text. The row is read up to column
  // 80 so that cells beyond the field can be checked too.
  if (shownRow) *shownRow = rig.Row(row, 17, 80);
  return out;
}

// The same event can mean different things in the two fields: Up leaves the target but is ignored
// in the source, and a click on a path row leaves the field only when that row is the other one.
// Scripts whose first event is ignored need a final Enter to end the field.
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
  // The table compares exits only, so this run checks that the click really moved the cursor:
  // column 18 is index 18 - 17 = 1, and the "Z" replaces the "s".
  EXPECT_EQ(EditPathOn(13, "/srv/bbs", [](auto& in) { in.Click(18, 13).Type("Z").Key(13); }).text,
            "/Zrv/bbs");
}

// The field is columns 17 to 62; a longer path scrolls inside it and nothing is typed into
// column 63 or beyond.
TEST(EditPathTest, UntouchedClearBlanks47AndALongerPathScrolls) {
  std::string shown;
  const std::string typed = std::string(40, 'a') + std::string(10, 'b');
  // The 60 old characters reach column 76. The first typed one blanks 47 cells, columns 17 to 63.
  // After 50 characters the cursor stands at index 50 in column 62, so the first visible index is
  // 50 - 45 = 5: 35 "a" and 10 "b" remain in view, followed by the blank under the cursor and the
  // blank in column 63.
  const PathOutcome out = EditPathOn(
      10, std::string(60, 'p'), [&](auto& in) { in.Type(typed).Key(13); }, &shown);
  EXPECT_EQ(out.text, typed);
  EXPECT_EQ(shown.substr(0, 47), std::string(35, 'a') + std::string(10, 'b') + "  ");
  EXPECT_EQ(shown.substr(47, 13), std::string(13, 'p'));  // columns 64 to 76 untouched
}

// No colours are set here, so the attribute check at the end proves that EditPath chooses yellow
// on black itself. After the Delete, 99 characters remain; written in full from column 17 they
// would run past column 80 into the next row.
TEST(EditPathTest, ALongPathIsRewrittenWithinItsRow) {
  SetupRig rig;
  const std::string initial = std::string(100, 'q');
  rig.toolkit.WriteAt(17, 10, initial.substr(0, 63));
  rig.fake.console.GotoXY(17, 10);
  rig.input.Extended(scan::kDelete).Key(13);
  std::string text = initial;
  EXPECT_EQ(EditPath(rig.toolkit, text, 10, 13), PathExit::Finished);
  EXPECT_EQ(text.size(), 99u);
  // A row that was never written holds zero bytes, so even a stray blank would show up here.
  EXPECT_EQ(rig.Row(11), std::string(80, '\0'));  // nothing spilled onto the next row
  EXPECT_EQ(rig.Attr(17, 10), 0x0E);              // yellow on black
}

// A path longer than its field: the field shows the part around the cursor, every key works
// on the whole path, and the row outside the field is never written.
struct ScrollCase {
  const char* name;
  std::function<void(ScriptedInput&)> script;
  std::string text;   // the path afterwards
  std::string shown;  // columns 17 to 62 afterwards
  int cursor;         // the cursor's column
};

TEST(EditPathTest, ALongPathScrollsInsideItsField) {
  const std::string path = "/home/bbs/mystic/temp/node1/and/a/folder/much/longer/than/its/fields";
  // The window starts in the table are worked out for this length, so a changed path must fail
  // here first.
  ASSERT_EQ(path.size(), 68u);
  // The part of the text visible when the field starts at index first. It pads to the 46 cells of
  // columns 17 to 62, because with the cursor behind the text only 45 characters are in view.
  const auto window = [&](const std::string& text, size_t first) {
    std::string w = text.substr(first, 46);
    w.resize(46, ' ');
    return w;
  };
  const std::string shorter = path.substr(0, 67);
  // With the cursor in column 62 the first visible index is the cursor's index less 45. End in 68
  // characters gives 23, "/x" added gives 25, and Backspace gives 22. Fifty moves right and a
  // typed "Z" bring the cursor to index 51, hence 6. A click need not scroll: column 20 in a
  // window starting at 23 is index 23 + 3 = 26, and typing there moves the cursor on to column 21.
  const ScrollCase cases[] = {
      {"opens at its start", [](auto& in) { in.Key(13); }, path, window(path, 0), 17},
      {"End shows its end", [](auto& in) { in.Extended(scan::kEnd).Key(13); }, path,
       window(path, 23), 62},
      {"typed at the end", [](auto& in) { in.Extended(scan::kEnd).Type("/x").Key(13); },
       path + "/x", window(path + "/x", 25), 62},
      {"Right past the field's edge",
       [](auto& in) {
         for (int i = 0; i < 50; ++i) in.Extended(scan::kRight);
         in.Type("Z").Key(13);
       },
       path.substr(0, 50) + "Z" + path.substr(51),
       window(path.substr(0, 50) + "Z" + path.substr(51), 6), 62},
      {"Left back to the start",
       [](auto& in) {
         in.Extended(scan::kEnd);
         for (int i = 0; i < 68; ++i) in.Extended(scan::kLeft);
         in.Key(13);
       },
       path, window(path, 0), 17},
      {"Home after End", [](auto& in) { in.Extended(scan::kEnd).Extended(scan::kHome).Key(13); },
       path, window(path, 0), 17},
      {"Backspace at the end keeps the field full",
       [](auto& in) { in.Extended(scan::kEnd).Key(8).Key(13); }, shorter, window(shorter, 22), 62},
      {"a click inside a scrolled field",
       [](auto& in) { in.Extended(scan::kEnd).Click(20, 10).Type("Q").Key(13); },
       path.substr(0, 26) + "Q" + path.substr(27),
       window(path.substr(0, 26) + "Q" + path.substr(27), 23), 21},
  };
  for (const ScrollCase& c : cases) {
    SetupRig rig;
    rig.toolkit.SetColors(colour::kYellow, colour::kBlack);
    // Markers from column 63 to 80 stand guard beside the field. The path itself is not written
    // beforehand, so the case that only presses Enter also shows that the editor draws the text on
    // entry.
    rig.toolkit.WriteAt(63, 10, std::string(18, '#'));
    rig.fake.console.GotoXY(17, 10);
    c.script(rig.input);
    std::string text = path;
    EXPECT_EQ(EditPath(rig.toolkit, text, 10, 13), PathExit::Finished) << c.name;
    EXPECT_TRUE(rig.input.Done()) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(rig.Row(10, 17, 62), c.shown) << c.name;
    EXPECT_EQ(rig.Row(10, 63, 80), std::string(18, '#')) << c.name;
    EXPECT_EQ(rig.fake.console.WhereX(), c.cursor) << c.name;
  }
}

// The configuration editor's folder item scrolls the same way at column 44, to column 62.
TEST(EditFieldTest, AScrollingFieldTakesTextLongerThanItself) {
  SetupRig rig;
  rig.toolkit.SetColors(colour::kWhite, colour::kMagenta);
  rig.fake.console.GotoXY(44, 8);
  const std::string typed(120, 'd');
  // The first character replaces the old path, and the rest go on past column 62 by scrolling. A
  // plain field at this column would have stopped after 19 characters.
  rig.input.Type(typed).Key(13);
  std::string text = "C:\\BBS";
  bool escaped = false;
  EditScrollingField(rig.toolkit, text, 255, escaped);
  EXPECT_EQ(text, typed);
  // Columns 44 to 62 are 19 cells: 18 characters and the empty cell under the cursor.
  EXPECT_EQ(rig.Row(8, 44, 62), std::string(18, 'd') + " ");  // the cursor after the end
  // The clear is 26 cells wide from column 44 and so reaches column 69; the scrolled text must not
  // run into the seven cells beyond column 62.
  EXPECT_EQ(rig.Row(8, 63, 69), std::string(7, ' '));         // the cleared field's blanks, no more
  // The capacity still counts.
  SetupRig small;
  small.fake.console.GotoXY(44, 8);
  small.input.Type(typed).Key(13);
  std::string capped;
  // Thirty is more than the 19 visible cells, so this shows that the capacity ends the typing and
  // not the width of the field.
  EditScrollingField(small.toolkit, capped, 30, escaped);
  EXPECT_EQ(capped, std::string(30, 'd'));
}

}  // namespace

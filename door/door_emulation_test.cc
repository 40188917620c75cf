// What the emulation's templates make the door send: cursor positions in decimal or as single
// bytes, either order, templates without place-holders, colours with their bold and blink
// suffixes, and the AVATAR forms of colour and line deletion.
#include <gtest/gtest.h>

#include <string>

#include "door/ansi_emulation.h"
#include "door/door.h"
#include "door/scheduled_keys_test_support.h"

namespace {

using R = EmulationRecord;

struct GotoCase {
  const char* name;
  bool decimal, columnFirst;
  uint8_t base;
  std::string tmpl;
  uint8_t column, row;
  std::string sent;
};

class DoorGotoTest : public ::testing::TestWithParam<GotoCase> {};

TEST_P(DoorGotoTest, SendsTheTemplatePartsAndNumbers) {
  const GotoCase& c = GetParam();
  RemoteDoorFixture f;
  EmulationRecord e;
  e.SetText(R::kLeadIn, "\x1b[");
  e.bytes[R::kDecimalCoords] = c.decimal;
  e.bytes[R::kColumnFirst] = c.columnFirst;
  e.bytes[R::kCoordBase] = c.base;
  e.SetText(R::kGotoTemplate, c.tmpl);
  f.door.Emulation = e;
  f.door.GotoXY(c.column, c.row);
  EXPECT_EQ(f.Sent(), c.sent);
  EXPECT_EQ(f.fake.console.WhereX(), c.column);
  EXPECT_EQ(f.fake.console.WhereY(), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Emulations, DoorGotoTest,
    ::testing::Values(
        GotoCase{"DecimalRowFirst", true, false, 0, "\xe0;\xe1H", 5, 10, "\x1b[10;5H"},
        GotoCase{"DecimalColumnFirst", true, true, 0, "\xe0;\xe1H", 5, 10, "\x1b[5;10H"},
        GotoCase{"BytesFromABase", false, false, 31, "Y\xe0\xe1", 1, 1, "\x1b[Y  "},
        GotoCase{"NoPlaceHolders", true, false, 0, "H", 3, 4, "\x1b[43H"},
        GotoCase{"ByteWrapsAround", false, true, 250, "\xe0\xe1", 7, 2, "\x1b[\x01\xfc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DoorColours, CodesSuffixesAndTemplateParts) {
  struct Case {
    std::string tmpl;
    uint8_t fg, bg;
    std::string sent;
  } cases[] = {
      {"\xe0\xe1m", 14, 1, "\x1b[33;1;44m"},
      {"\xe0\xe1m", 12, 8, "\x1b[31;1;40;5m"},
      {"\xe0\xe1m", 15, 0, "\x1b[37;1;40m"},
      {"\xe0\xe1m", 7, 7, "\x1b[37;47m"},
      {"0;\xe0\xe1m", 2, 0, "\x1b[0;32;40m"},
      {"\xe0\xe1m", 16, 20, "\x1b[;1;5m"},  // no codes, but still more than 7
      {"m", 1, 4, "\x1b[34;41m"},           // no place-holders: the numbers come first
      {"abcde", 3, 2, "\x1b[36;42abcde"},   // and the whole template after them
  };
  for (const Case& c : cases) {
    RemoteDoorFixture f;
    EmulationRecord e;
    e.SetText(R::kLeadIn, "\x1b[");
    e.SetText(R::kColorTemplate, c.tmpl);
    f.door.Emulation = e;
    f.door.SetColor(c.fg, c.bg);
    EXPECT_EQ(f.Sent(), c.sent) << int(c.fg) << "," << int(c.bg);
  }
}

TEST(DoorColours, AvatarSendsItsAttributeAndTheWholeSequence) {
  RemoteDoorFixture f;
  EmulationRecord e;
  e.SetText(R::kName, "AVATAR/0+");
  e.SetText(R::kColorTemplate, "\x16\x01");
  e.SetText(R::kScrollUp, "\x16\x0a");
  e.SetText(R::kDeleteLine, "x");
  f.door.Emulation = e;
  f.door.SetColor(14, 9);
  EXPECT_EQ(f.Sent(), std::string("\x16\x01\x9e\x16\x02") + "33;1;44;5" + "\x16\x01");
  f.line().sent.clear();
  f.fake.console.GotoXY(1, 6);
  f.door.DelLine();
  EXPECT_EQ(f.Sent(), std::string("\x16\x0a\x01\x06\x01\x32\x50"));
}

TEST(DoorClearing, ClearToEndOfLineGoesDownTheLineOnlyForACaller) {
  for (bool local : {true, false}) {
    RemoteDoorFixture f;
    f.door.Local = local;
    EmulationRecord e = f.door.Emulation;
    e.SetText(R::kLeadIn, "");
    e.SetText(R::kClearEol, "#");  // visible if it ever reached the local interpreter
    f.door.Emulation = e;
    f.fake.console.GotoXY(1, 5);
    f.door.Write("abcdef");
    f.fake.console.GotoXY(3, 5);
    f.door.ClrEol();
    EXPECT_EQ(f.Row(5, 1, 6), local ? "ab    " : "ab#   ") << local;
    EXPECT_EQ(f.Sent(), local ? "" : "abcdef#") << local;
  }
}

// A clear homes the caller's cursor too, as VT terminals do not on ESC [ 2 J: with the
// emulation's home text, or through its cursor template in files that have none. The local
// screen is cleared and its cursor homed by the door itself.
TEST(DoorClearing, EveryClearOfTheCallersScreenHomesItsCursor) {
  struct Case {
    const char* name;
    std::string clear, home, gotoTemplate;
    bool local;
    std::string sent;
  } cases[] = {
      {"shipped", "2J", "H", "\xe0;\xe1H", false, "\x1b[2J\x1b[H"},
      {"older file without a home", "2J", "", "\xe0;\xe1H", false, "\x1b[2J\x1b[1;1H"},
      {"no way to home", "2J", "", "", false, "\x1b[2J"},
      {"local", "2J", "H", "\xe0;\xe1H", true, ""},
  };
  for (const Case& c : cases) {
    RemoteDoorFixture f;
    f.door.Local = c.local;
    EmulationRecord e = AnsiEmulation();
    e.SetText(R::kClearScreen, c.clear);
    e.SetText(R::kHome, c.home);
    e.SetText(R::kGotoTemplate, c.gotoTemplate);
    f.door.Emulation = e;
    f.fake.console.GotoXY(20, 7);
    f.door.Write("x");
    f.line().sent.clear();
    f.door.ClrScr();
    EXPECT_EQ(f.Sent(), c.sent) << c.name;
    EXPECT_EQ(f.fake.console.WhereX(), 1) << c.name;
    EXPECT_EQ(f.fake.console.WhereY(), 1) << c.name;
    EXPECT_EQ(f.Row(7, 20, 20), " ") << c.name;
  }
}

TEST(DoorClearing, ClearAboveAndBelowWorkLineByLineAndReturnTheCursor) {
  RemoteDoorFixture f;
  for (int row = 1; row <= 24; ++row) {
    f.door.GotoXY(1, static_cast<uint8_t>(row));
    f.door.Write("row");
  }
  f.door.GotoXY(9, 3);
  f.door.ClearAbove();
  EXPECT_EQ(f.fake.console.WhereX(), 9);
  EXPECT_EQ(f.fake.console.WhereY(), 3);
  f.door.GotoXY(7, 22);
  f.door.ClearBelow();
  EXPECT_EQ(f.fake.console.WhereX(), 7);
  EXPECT_EQ(f.fake.console.WhereY(), 22);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(f.Row(row, 1, 3), row <= 3 || row >= 22 ? "   " : "row") << row;
  }
  // Their own texts are only switches: the caller is sent the rows' clear-to-end-of-line.
  EXPECT_FALSE(f.SentHas("\x1b[1J") || f.SentHas("\x1b[0J"));
  EXPECT_TRUE(f.SentHas("\x1b[3;1H\x1b[K\x1b[2;1H\x1b[K\x1b[1;1H\x1b[K\x1b[3;9H"));
}

}  // namespace

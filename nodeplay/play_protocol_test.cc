// The messages between two nodes: what is built reads back the same, what is malformed reads
// as nothing, and a stream that breaks the framing stays broken.
#include "nodeplay/play_protocol.h"

#include <gtest/gtest.h>

namespace nodeplay {
namespace {

// Sends each value through its builder and then its parser, with several values on the upper
// limits, so that a swapped field, a wrong byte order or a bound one too low shows up.
TEST(PlayProtocolTest, PayloadsReadBackAsBuilt) {
  // 70000 does not fit in two bytes, so the shifts over the higher bytes are tested too.
  const Offer offer{1, 70000, "Ann Node"};
  const auto readOffer = ParseOffer(OfferPayload(offer));
  ASSERT_TRUE(readOffer);
  EXPECT_EQ(readOffer->variant, 1);
  EXPECT_EQ(readOffer->waitedSeconds, 70000u);
  EXPECT_EQ(readOffer->name, "Ann Node");

  EXPECT_EQ(ParseJoin(JoinPayload("Bob Caller")), "Bob Caller");
  EXPECT_TRUE(ParseAsk(AskPayload()));
  const auto go = ParseGo(GoPayload({0, "Ann Node"}));
  ASSERT_TRUE(go);
  EXPECT_EQ(go->variant, 0);
  EXPECT_EQ(go->name, "Ann Node");

  // Three cells from column 78 end exactly on column 80 of the last row. 0xB3 and 0x8E are above
  // 127 and would turn negative if the parser read them as signed characters.
  CellRun run{24, 78, {{'A', 0x1F}, {0xB3, 0x8E}, {' ', 0x07}}};
  const auto cells = ParseCells(CellsPayload(run));
  ASSERT_TRUE(cells);
  EXPECT_EQ(cells->row, 24);
  EXPECT_EQ(cells->column, 78);
  EXPECT_EQ(cells->cells, run.cells);

  const auto cursor = ParseCursor(CursorPayload({80, 24}));
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->column, 80);
  EXPECT_EQ(cursor->row, 24);

  // The lost result has 1 point and otherLeft false because ParseResult sets those for any loss;
  // other values would not read back equal.
  for (const Result r : {Result{true, 1, false}, Result{true, 3, false}, Result{false, 1, false},
                         Result{true, 1, true}}) {
    const auto read = ParseResult(ResultPayload(r));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->won, r.won);
    EXPECT_EQ(read->points, r.points);
    EXPECT_EQ(read->otherLeft, r.otherLeft);
  }
}

// Goes through the parsers' refusals: version, size, range and control characters. Where a zero
// byte matters, the string needs an explicit length, or it would end at that byte.
TEST(PlayProtocolTest, MalformedPayloadsReadAsNothing) {
  const std::string v(1, static_cast<char>(kVersion));
  const std::string other(1, static_cast<char>(kVersion + 1));
  EXPECT_FALSE(ParseAsk(""));
  EXPECT_FALSE(ParseAsk(other));
  EXPECT_FALSE(ParseAsk(v + "x"));
  EXPECT_FALSE(ParseJoin(v));                                   // no name
  EXPECT_FALSE(ParseJoin(other + "Bob"));                       // another version
  EXPECT_FALSE(ParseJoin(v + std::string(kMaxName + 1, 'n')));  // too long
  EXPECT_FALSE(ParseJoin(v + "Bob\x1b[2J"));                    // a control character
  // The literal is split so that the A of Ann is not read as another hex digit of the escape.
  EXPECT_FALSE(ParseGo(v + "\x02"
                           "Ann"));  // no such game
  EXPECT_FALSE(ParseGo(v + "\x01"
                           "A\rn"));
  // Five bytes, one short of the fixed part of an offer.
  EXPECT_FALSE(ParseOffer(v + "\x01"
                              "abc"));  // too short
  EXPECT_FALSE(ParseOffer(v + "\x05"
                              "\0\0\0\0Ann"));
  EXPECT_FALSE(ParseCells(""));
  EXPECT_FALSE(ParseCells("\x01\x01"));  // no cell
  EXPECT_FALSE(
      ParseCells("\x01\x01"
                 "A"));  // half a cell
  // Without the length of 4 the leading zero would make this an empty payload, refused for its
  // size and not for its row.
  EXPECT_FALSE(
      ParseCells(std::string("\x00\x01"
                             "A\x07",
                             4)));  // row 0
  EXPECT_FALSE(
      ParseCells("\x19\x01"
                 "A\x07"));  // row 25: the status line
  // 0x50 is column 80, so the second cell would land on 81.
  EXPECT_FALSE(
      ParseCells("\x01\x50"
                 "A\x07"
                 "B\x07"));  // past column 80
  // 0x51 is column 81; in the next check 0x19 is row 25.
  EXPECT_FALSE(ParseCursor("\x51\x01"));
  EXPECT_FALSE(ParseCursor("\x01\x19"));
  EXPECT_FALSE(ParseCursor("\x01"));
  // The length keeps the final zero byte, so the size is right and the refusal comes from won
  // being 2.
  EXPECT_FALSE(ParseResult(std::string("\x02\x01\x00", 3)));
  EXPECT_FALSE(ParseResult(std::string("\x01\x04\x00", 3)));
  EXPECT_FALSE(ParseResult("\x01\x01\x02"));
  EXPECT_FALSE(ParseResult("\x01\x01"));
}

TEST(PlayProtocolTest, ParserTakesOnlyThisProtocolsTypes) {
  std::string stream;
  Append(stream, Type::kKeys, "R");
  Append(stream, Type::kLeave);
  auto parser = MakeParser();
  std::string_view rest(stream);
  std::vector<Type> types;
  while (!rest.empty()) {
    // Feed returns how many bytes it used, so the loop drops those and looks for a finished
    // message after each call.
    rest.remove_prefix(parser.Feed(rest));
    if (parser.HasMessage()) types.push_back(TypeOf(parser.Take()));
  }
  EXPECT_EQ(types, (std::vector<Type>{Type::kKeys, Type::kLeave}));
  // A monitor's message is no message here; nor is a payload over the bound.
  for (const std::string& bad : {std::string("V\x00\x01x", 4), std::string("k\x10\x01", 3)}) {
    // A new parser for each case, because a broken one stays broken. The first case fails on its
    // type, the second on a length of 0x1001, 4097 bytes, before any payload arrives.
    auto p = MakeParser();
    p.Feed(bad);
    EXPECT_TRUE(p.Broken());
    // A well-formed empty keys frame must not bring the parser back to life.
    p.Feed(std::string("k\x00\x00", 3));
    EXPECT_FALSE(p.HasMessage());
  }
}

}  // namespace
}  // namespace nodeplay

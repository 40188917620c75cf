/*
 * Checks the monitor protocol from both ends: messages framed by the appending functions go back
 * through Parser, and payloads built by the encoders go back through their parse functions.
 * Streams are cut into pieces of many sizes, since a socket may split a message anywhere. Damaged
 * headers and payloads are written by hand, byte by byte, so these tests pin the wire layout as
 * well as the round trip.
 */
#include "link/monitor_protocol.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace platform::monitor {
namespace {

// Feeds a stream in pieces of the given sizes (cycled) and collects every message.
std::vector<Message> Parse(std::string_view stream, std::vector<size_t> pieces, bool* broken) {
  Parser parser;
  std::vector<Message> messages;
  size_t next = 0;
  while (!stream.empty() && !parser.Broken()) {
    // The sizes repeat in turn, so {2, 5} cuts 2, 5, 2, 5 bytes and so on; substr shortens the
    // last piece to what is left.
    std::string_view piece = stream.substr(0, pieces[next++ % pieces.size()]);
    stream.remove_prefix(piece.size());
    // Feed stops at the end of a message, so one piece may need several calls, and each finished
    // message is taken before the rest is fed. A broken parser takes nothing more, so without the
    // Broken() check this loop would never end.
    while (!piece.empty() && !parser.Broken()) {
      piece.remove_prefix(parser.Feed(piece));
      if (parser.HasMessage()) messages.push_back(parser.Take());
    }
  }
  *broken = parser.Broken();
  return messages;
}

TEST(MonitorProtocolTest, MessagesComeThroughWholeHoweverTheStreamIsCut) {
  // Empty payloads are complete with their header alone, and the screen message fills the limit
  // exactly. The last payload is given its length because it starts with a zero byte, which would
  // end a plain C string.
  const std::vector<Message> sent = {
      {Type::kAttach, AttachPayload({132, 43})},
      {Type::kKeys, "\x1bOQ"},
      {Type::kDetach, ""},
      {Type::kScreen, std::string(kMaxPayload, '\xb3')},
      {Type::kEnded, ""},
      {Type::kKeys, std::string("\0\xff\x03", 3)},
  };
  std::string stream;
  for (const Message& m : sent) AppendMessage(stream, m.type, m.payload);
  // One byte at a time splits every header. In the last cut, a full screen message is 3 + 4096 =
  // 4099 bytes, so a piece of 4097 can never hold it whole.
  const std::vector<std::vector<size_t>> cuts = {{stream.size()}, {1}, {2, 5}, {3}, {4097, 1}};
  for (const std::vector<size_t>& cut : cuts) {
    SCOPED_TRACE(cut[0]);
    // Starts as true so that the check below passes only if Parse really wrote its result.
    bool broken = true;
    const std::vector<Message> got = Parse(stream, cut, &broken);
    EXPECT_FALSE(broken);
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(got[i].type, sent[i].type) << i;
      EXPECT_EQ(got[i].payload, sent[i].payload) << i;
    }
  }
}

TEST(MonitorProtocolTest, BytesOfAnyLengthTravelInChunks) {
  std::mt19937 rng(7);
  // 3 * 4096 + 17 = 12305 bytes: more than three full messages can carry, with a short remainder.
  std::string screen(3 * kMaxPayload + 17, '\0');
  for (char& c : screen) c = static_cast<char>(rng());
  std::string stream;
  AppendChunks(stream, Type::kScreen, screen);
  bool broken = true;
  std::string joined;
  for (const Message& m : Parse(stream, {1000}, &broken)) {
    EXPECT_EQ(m.type, Type::kScreen);
    EXPECT_LE(m.payload.size(), kMaxPayload);
    joined += m.payload;
  }
  EXPECT_FALSE(broken);
  EXPECT_EQ(joined, screen);
}

// The parser never holds more than one message: a length beyond the limit or an unknown type
// breaks the stream at once, whatever follows.
TEST(MonitorProtocolTest, AnUnknownTypeOrAnOversizedLengthBreaksTheStream) {
  // The length is two bytes, high first: 10h 01h is 4097, one more than kMaxPayload, and FFh FFh
  // is 65535.
  struct Case {
    const char* what;
    std::string header;
  } cases[] = {
      {"unknown type", std::string("x\0\0", 3)},
      {"type zero", std::string("\0\0\0", 3)},
      {"one byte over the limit", std::string("K\x10\x01", 3)},
      {"the largest length", std::string("V\xff\xff", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parser parser;
    std::string stream = c.header + std::string(100, 'a');
    const size_t taken = parser.Feed(stream);
    EXPECT_TRUE(parser.Broken());
    EXPECT_FALSE(parser.HasMessage());
    // The parser may refuse at the type byte or only once the length is known, but it must not
    // take any of the bytes after the header.
    EXPECT_LE(taken, kHeaderSize);
    EXPECT_EQ(parser.Feed("more"), 0u);
  }
  // The other side of the boundary: 10h 00h is 4096, which is still accepted.
  Parser limit;
  std::string exact = std::string("K\x10\x00", 3) + std::string(kMaxPayload, 'k');
  EXPECT_EQ(limit.Feed(exact), exact.size());
  EXPECT_TRUE(limit.HasMessage());
}

TEST(MonitorProtocolTest, TheStatusRoundTripsAndABadOneIsRefused) {
  Status status;
  // Above 2147483647, so a process id that passed through a signed 32-bit number on the way would
  // show here.
  status.pid = 4000000123u;
  status.minutesLeft = -3;
  status.activity = Activity::kPaging;
  status.watched = true;
  status.name = "Jane \xb3 Caller";
  const std::optional<Status> back = ParseStatus(StatusPayload(status));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pid, status.pid);
  EXPECT_EQ(back->minutesLeft, -3);
  EXPECT_EQ(back->activity, Activity::kPaging);
  EXPECT_TRUE(back->watched);
  EXPECT_EQ(back->name, status.name);

  status.name = std::string(200, 'n');  // cut to the limit on the way
  ASSERT_TRUE(ParseStatus(StatusPayload(status)));
  EXPECT_EQ(ParseStatus(StatusPayload(status))->name.size(), kMaxName);

  // Offsets 0, 7 and 8 hold the version, the activity and the watched flag; a change of layout
  // must move these indexes too. 9 is past the last activity (3), and 2 is neither false nor true.
  // The short payload ends before the flag, and the long one carries a name of 81 bytes where 80
  // is the limit.
  const std::string good = StatusPayload(Status{});
  std::string wrongVersion = good, badActivity = good, badFlag = good;
  wrongVersion[0] = static_cast<char>(kVersion + 1);
  badActivity[7] = 9;
  badFlag[8] = 2;
  for (const std::string& bad : {wrongVersion, badActivity, badFlag, good.substr(0, 8),
                                 good + std::string(kMaxName + 1, 'x')}) {
    EXPECT_FALSE(ParseStatus(bad));
  }
}

TEST(MonitorProtocolTest, SizesAreCheckedOnTheWayIn) {
  const std::optional<Size> size = ParseAttach(AttachPayload({100, 30}));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->columns, 100);
  EXPECT_EQ(size->rows, 30);
  // The version can be read on its own, so a node can tell another protocol version from a
  // malformed attach.
  EXPECT_EQ(PayloadVersion(AttachPayload({80, 25})), kVersion);
  EXPECT_FALSE(PayloadVersion(""));
  std::string otherVersion = AttachPayload({80, 25});
  otherVersion[0] = static_cast<char>(kVersion + 1);
  EXPECT_FALSE(ParseAttach(otherVersion));
  // The encoders write these sizes as given; it is the parse functions that must refuse them,
  // since the numbers come from the other side.
  for (const Size& bad : {Size{0, 25}, Size{80, 0}, Size{5000, 25}}) {
    EXPECT_FALSE(ParseAttach(AttachPayload(bad))) << bad.columns << "x" << bad.rows;
    EXPECT_FALSE(ParseResize(ResizePayload(bad))) << bad.columns << "x" << bad.rows;
  }
  ASSERT_TRUE(ParseResize(ResizePayload({40, 12})));
  EXPECT_EQ(ParseResize(ResizePayload({40, 12}))->columns, 40);
  // One byte too many is refused as well: the length must match exactly.
  EXPECT_FALSE(ParseResize(ResizePayload({40, 12}) + "x"));
}

}  // namespace
}  // namespace platform::monitor

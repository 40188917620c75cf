// One node-to-node connection over an in-memory socket.
#include "nodeplay/node_link.h"

#include <gtest/gtest.h>

#include "platform/fake_monitor_socket.h"

namespace nodeplay {
namespace {

using platform::FakeMonitorPeer;
using platform::FakeMonitorSocket;

// The bytes a message has on the wire, for comparing with what the link sent or for feeding to it.
std::string Framed(Type type, std::string_view payload = {}) {
  std::string out;
  Append(out, type, payload);
  return out;
}

TEST(NodeLinkTest, MessagesBothWays) {
  // The test and the fake socket share this peer, so the test can still read sent and set incoming
  // after the link has taken the socket.
  auto peer = std::make_shared<FakeMonitorPeer>();
  NodeLink link(std::make_unique<FakeMonitorSocket>(peer));
  link.Send(Type::kJoin, JoinPayload("Bob"));
  EXPECT_EQ(peer->sent, Framed(Type::kJoin, JoinPayload("Bob")));
  const std::string go = Framed(Type::kGo, GoPayload({1, "Ann"}));
  // Three bytes are just the header: the parser must keep it until the payload comes with the next
  // read.
  peer->incoming = go.substr(0, 3);
  link.Ready(POLLIN, 0);
  EXPECT_FALSE(link.Next());
  // The rest of one message and the whole of another arrive together and must come out as two, in
  // order.
  peer->incoming = go.substr(3) + Framed(Type::kCursor, "\x05\x06");
  link.Ready(POLLIN, 0);
  const auto first = link.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(TypeOf(*first), Type::kGo);
  const auto second = link.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(TypeOf(*second), Type::kCursor);
  EXPECT_FALSE(link.Next());
  EXPECT_TRUE(link.Open());
}

TEST(NodeLinkTest, OutputWaitsForRoomNeverBlocks) {
  auto peer = std::make_shared<FakeMonitorPeer>();
  // The frame is 3 + 2 = 5 bytes, so with room for 2 the other 3 have to wait in the link.
  peer->writeRoom = 2;
  NodeLink link(std::make_unique<FakeMonitorSocket>(peer));
  link.Send(Type::kKeys, "RR");
  EXPECT_EQ(peer->sent.size(), 2u);
  EXPECT_GE(link.Interest().out.fd, -1);
  // Lifts the limit; the sent bytes must then form the frame exactly, with nothing lost or written
  // twice.
  peer->writeRoom = -1;
  link.Ready(0, POLLOUT);
  EXPECT_EQ(peer->sent, Framed(Type::kKeys, "RR"));
}

// Each way a link ends: what came before it is still taken.
TEST(NodeLinkTest, EndsOnLeaveCloseOrBrokenStream) {
  struct Case {
    std::string tail;
    bool closed;
    bool left;
  };
  const Case cases[] = {
      {Framed(Type::kLeave), false, true},
      {"", true, false},
      {std::string("Z\x00\x00", 3), false, false},  // no such type
      {std::string("k\xff\xff", 3), false, false},  // over the bound
  };
  for (const Case& c : cases) {
    auto peer = std::make_shared<FakeMonitorPeer>();
    NodeLink link(std::make_unique<FakeMonitorSocket>(peer));
    // The "late" message follows the ending in the same stream and must never be handed out.
    peer->incoming = Framed(Type::kKeys, "R") + c.tail + Framed(Type::kKeys, "late");
    peer->closed = c.closed;
    // After a close nothing can follow, so here only the first message is there to read.
    if (c.closed) peer->incoming = Framed(Type::kKeys, "R");
    link.Ready(POLLIN, 0);
    if (c.closed) link.Ready(POLLIN, 0);
    EXPECT_FALSE(link.Open());
    EXPECT_EQ(link.PeerLeft(), c.left);
    const auto first = link.Next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->payload, "R");
    // With the queue empty Next tries to read again, but an ended link reads nothing.
    EXPECT_FALSE(link.Next());
    // The link still owns its socket here, yet offers no descriptor to wait on; otherwise a closed
    // peer would keep waking the node.
    EXPECT_EQ(link.Interest().in.fd, -1);
  }
}

}  // namespace
}  // namespace nodeplay

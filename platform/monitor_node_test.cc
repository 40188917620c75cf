#include "platform/monitor_node.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/fake_monitor_socket.h"
#include "platform/fake_platform.h"
#include "platform/terminal_emulator_test_support.h"

namespace platform {
namespace {

using monitor::Type;

// A node with a call going on; monitors connect through fake sockets.
struct NodeRig {
  FakePlatform fake;
  int64_t nowMs = 5000;
  std::string localKeys;  // what reached the local key queue
  MonitorNode node{fake.video, fake.console, [this] { return nowMs; },
                   [this](std::string_view keys) { localKeys += keys; }, 4321};

  NodeRig() {
    std::mt19937 rng(11);
    for (auto& b : fake.video.bytes) b = static_cast<uint8_t>(rng());
    node.Report(CallStatus{"Jane Caller", 37, CallActivity::kGame});
  }
  std::shared_ptr<FakeMonitorPeer> Connect(Type type, std::string_view payload,
                                           bool allowed = true) {
    auto peer = std::make_shared<FakeMonitorPeer>();
    peer->Send(type, payload);
    node.Connected(std::make_unique<FakeMonitorSocket>(peer), allowed, [] { return false; });
    return peer;
  }
  std::shared_ptr<FakeMonitorPeer> Attach(monitor::Size size = {80, 25}) {
    return Connect(Type::kAttach, monitor::AttachPayload(size));
  }
  std::shared_ptr<FakeMonitorPeer> Query() {
    return Connect(Type::kQuery, std::string(1, static_cast<char>(monitor::kVersion)));
  }
};

// The screen bytes among the messages, joined; the other messages' types in order.
std::string ScreenBytes(const std::vector<monitor::Message>& messages,
                        std::vector<Type>* others = nullptr) {
  std::string screen;
  for (const monitor::Message& m : messages) {
    if (m.type == Type::kScreen) {
      screen += m.payload;
    } else if (others != nullptr) {
      others->push_back(m.type);
    }
  }
  return screen;
}

TEST(MonitorNodeTest, AQueryGetsTheCallsStatusAndTheConnectionCloses) {
  NodeRig rig;
  auto peer = rig.Query();
  const std::vector<monitor::Message> answer = peer->Messages();
  ASSERT_EQ(answer.size(), 1u);
  ASSERT_EQ(answer[0].type, Type::kStatus);
  const std::optional<monitor::Status> status = monitor::ParseStatus(answer[0].payload);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->name, "Jane Caller");
  EXPECT_EQ(status->minutesLeft, 37);
  EXPECT_EQ(status->activity, CallActivity::kGame);
  EXPECT_EQ(status->pid, 4321u);
  EXPECT_FALSE(status->watched);
  EXPECT_TRUE(peer->released);
  EXPECT_FALSE(rig.node.Watched());
}

// Attached, the monitor's terminal shows video memory cell for cell; later only what changed
// is sent, and the terminal still matches.
TEST(MonitorNodeTest, TheMonitorIsFedChangedCellsAsTheSysopsTerminalIs) {
  NodeRig rig;
  rig.fake.console.GotoXY(12, 7);
  auto peer = rig.Attach();
  std::vector<Type> others;
  const std::string full = ScreenBytes(peer->Messages(), &others);
  EXPECT_EQ(others, std::vector<Type>{Type::kAttached});
  Emulator term(80, 25, false);
  term.Feed(full);
  ExpectSameScreen(term, rig.fake.video);
  EXPECT_EQ(term.Cursor().col, 11);
  EXPECT_EQ(term.Cursor().row, 6);

  rig.node.Flush();
  EXPECT_TRUE(peer->Messages().empty()) << "nothing changed, nothing sent";
  rig.fake.video.Char(40, 12) = 'X';
  rig.fake.video.Attr(40, 12) = 0x1E;
  rig.node.Flush();
  const std::string change = ScreenBytes(peer->Messages());
  EXPECT_GT(change.size(), 0u);
  EXPECT_LT(change.size(), 40u);
  term.Feed(change);
  ExpectSameScreen(term, rig.fake.video);
}

// The monitor's keys are the local keyboard's, decoded as the sysop's terminal's are; F4
// never reaches the door and rings the monitor's bell instead.
TEST(MonitorNodeTest, KeysReachTheLocalQueueButF4IsRefusedWithABeep) {
  const struct {
    const char* what;
    std::string typed;
    std::string local;
    bool bell;
  } cases[] = {
      {"F1", "\x1bOP", std::string("\0\x3b", 2), false},
      {"F2 and F9", "\x1bOQ\x1b[20~", std::string("\0\x3c\0\x43", 4), false},
      {"F5", "\x1b[15~", std::string("\0\x3f", 2), false},
      {"typed for the caller", "yes\r", "yes\r", false},
      {"F4", "\x1bOS", "", true},
      {"F4 in the xterm form", "\x1b[14~", "", true},
      {"F4 between letters", "a\x1bOSb", "ab", true},
      {"DEL and a NUL", std::string("\x7f\0", 2), "\b", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NodeRig rig;
    auto peer = rig.Attach();
    peer->Messages();
    peer->Send(Type::kKeys, c.typed);
    rig.node.Ready(POLLIN, 0);
    EXPECT_EQ(rig.localKeys, c.local);
    rig.node.Flush();
    const std::string screen = ScreenBytes(peer->Messages());
    EXPECT_EQ(screen.find('\a') != std::string::npos, c.bell) << screen;
  }
}

// A lone ESC waits for the rest of a sequence as long as the sysop's terminal's does, and then
// is a key; the wait says when it is due.
TEST(MonitorNodeTest, ALoneEscapeBecomesAKeyWhenItsWaitRunsOut) {
  NodeRig rig;
  auto peer = rig.Attach();
  peer->Send(Type::kKeys, "\x1b");
  rig.node.Ready(POLLIN, 0);
  EXPECT_EQ(rig.localKeys, "");
  const WaitInterest interest = rig.node.Interest();
  EXPECT_EQ(interest.dueMs, rig.nowMs + KeyDecoder::kPartialWaitMs);
  rig.nowMs += KeyDecoder::kPartialWaitMs;
  rig.node.Ready(0, 0);
  EXPECT_EQ(rig.localKeys, "\x1b");
  EXPECT_EQ(rig.node.Interest().dueMs, -1);
}

TEST(MonitorNodeTest, OneMonitorAtATimeTheSecondIsToldTheNodeIsWatched) {
  NodeRig rig;
  auto first = rig.Attach();
  first->Messages();
  auto second = rig.Attach();
  std::vector<monitor::Message> answer = second->Messages();
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].type, Type::kWatched);
  EXPECT_TRUE(second->released);
  // The listing shows the node watched; the first monitor is still fed.
  answer = rig.Query()->Messages();
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_TRUE(monitor::ParseStatus(answer[0].payload)->watched);
  rig.fake.video.Char(1, 1) = '#';
  rig.node.Flush();
  EXPECT_NE(ScreenBytes(first->Messages()).find('#'), std::string::npos);
}

// However the monitor goes (a detach, its end closed, a stream that makes no sense), the node
// forgets it and the next one may attach; keys sent before a detach still count.
TEST(MonitorNodeTest, AMonitorThatGoesAwayLeavesTheNodeFreeForTheNext) {
  const struct {
    const char* what;
    void (*leave)(FakeMonitorPeer&);
  } ways[] = {
      {"detach", [](FakeMonitorPeer& p) { p.Send(Type::kDetach); }},
      {"closed", [](FakeMonitorPeer& p) { p.closed = true; }},
      {"garbage", [](FakeMonitorPeer& p) { p.incoming += "\x01\x02\x03junk"; }},
      {"a second attach", [](FakeMonitorPeer& p) { p.Send(Type::kAttach, "\x01"); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    NodeRig rig;
    auto peer = rig.Attach();
    peer->Send(Type::kKeys, "\x1bOQ");
    way.leave(*peer);
    rig.node.Ready(POLLIN, 0);
    EXPECT_EQ(rig.localKeys, std::string("\0\x3c", 2));
    EXPECT_FALSE(rig.node.Watched());
    EXPECT_TRUE(peer->released);
    EXPECT_EQ(rig.node.Interest().in.fd, -1);
    auto next = rig.Attach();
    std::vector<Type> types;
    Emulator term(80, 25, false);
    term.Feed(ScreenBytes(next->Messages(), &types));
    ExpectSameScreen(term, rig.fake.video);
    EXPECT_EQ(types, std::vector<Type>{Type::kAttached});
  }
}

TEST(MonitorNodeTest, RefusedPeers) {
  NodeRig rig;
  // Another user's monitor learns nothing of the call.
  auto stranger = rig.Connect(Type::kQuery, std::string(1, static_cast<char>(monitor::kVersion)),
                              /*allowed=*/false);
  std::vector<monitor::Message> answer = stranger->Messages();
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].type, Type::kRefused);
  EXPECT_EQ(answer[0].payload.find("Jane"), std::string::npos);
  EXPECT_TRUE(stranger->released);

  auto attach = rig.Connect(Type::kAttach, monitor::AttachPayload({80, 25}), false);
  EXPECT_EQ(attach->Messages()[0].type, Type::kRefused);
  EXPECT_FALSE(rig.node.Watched());

  // Another version of the protocol is refused; an opening that is no question gets nothing.
  std::string otherVersion = monitor::AttachPayload({80, 25});
  otherVersion[0] = static_cast<char>(monitor::kVersion + 1);
  EXPECT_EQ(rig.Connect(Type::kAttach, otherVersion)->Messages()[0].type, Type::kRefused);
  for (Type opening : {Type::kKeys, Type::kScreen, Type::kDetach}) {
    auto odd = rig.Connect(opening, "x");
    EXPECT_TRUE(odd->Messages().empty());
    EXPECT_TRUE(odd->released);
  }
  // Nothing at all within the wait: closed without a word.
  auto silent = std::make_shared<FakeMonitorPeer>();
  rig.node.Connected(std::make_unique<FakeMonitorSocket>(silent), true, [] { return false; });
  EXPECT_TRUE(silent->released);
  EXPECT_FALSE(rig.node.Watched());
}

// A monitor that takes nothing holds back the screen, never the door; once it reads again it
// gets what changed meanwhile, and its terminal catches up.
TEST(MonitorNodeTest, AMonitorThatDoesNotReadCatchesUpLater) {
  NodeRig rig;
  auto peer = std::make_shared<FakeMonitorPeer>();
  peer->writeRoom = 100;  // the attach's answer and a little of the screen
  peer->Send(Type::kAttach, monitor::AttachPayload({80, 25}));
  rig.node.Connected(std::make_unique<FakeMonitorSocket>(peer), true, [] { return false; });
  ASSERT_TRUE(rig.node.Watched());
  EXPECT_NE(rig.node.Interest().out.events, 0) << "the wait watches for room";
  for (int i = 0; i < 50; ++i) {
    rig.fake.video.Char(1 + i, 3) = static_cast<uint8_t>('a' + i % 26);
    rig.node.Flush();
  }
  EXPECT_EQ(peer->sent.size(), 100u);
  peer->writeRoom = -1;
  rig.node.Ready(0, POLLOUT);
  rig.node.Flush();
  Emulator term(80, 25, false);
  term.Feed(ScreenBytes(peer->Messages()));
  ExpectSameScreen(term, rig.fake.video);
}

TEST(MonitorNodeTest, ANewSizeRepaintsTheMonitorAtThatSize) {
  NodeRig rig;
  auto peer = rig.Attach({132, 50});
  Emulator large(132, 50, false);
  large.Feed(ScreenBytes(peer->Messages()));
  ExpectSameScreen(large, rig.fake.video);
  peer->Send(Type::kResize, monitor::ResizePayload({40, 10}));
  rig.node.Ready(POLLIN, 0);
  rig.node.Flush();
  Emulator small(40, 10, true);
  small.Feed(ScreenBytes(peer->Messages()));
  ExpectSameScreen(small, rig.fake.video, 40, 10);
}

TEST(MonitorNodeTest, TheSpeakersBellReachesTheMonitor) {
  NodeRig rig;
  rig.node.Bell();  // nobody watches: nothing to ring
  auto peer = rig.Attach();
  EXPECT_EQ(ScreenBytes(peer->Messages()).find('\a'), std::string::npos);
  rig.node.Bell();
  rig.node.Flush();
  EXPECT_EQ(ScreenBytes(peer->Messages()), "\a");
}

// At the call's end the monitor gets the last screen, then the end, and the connection
// closes; a monitor that comes later is told the call has ended.
TEST(MonitorNodeTest, TheCallsEndIsToldToTheMonitor) {
  NodeRig rig;
  auto peer = rig.Attach();
  peer->Messages();
  rig.fake.video.Char(2, 22) = 'N';
  rig.node.End();
  std::vector<Type> types;
  const std::string last = ScreenBytes(peer->Messages(), &types);
  EXPECT_NE(last.find('N'), std::string::npos);
  EXPECT_EQ(types, std::vector<Type>{Type::kEnded});
  EXPECT_TRUE(peer->released);
  EXPECT_FALSE(rig.node.Watched());
  EXPECT_EQ(rig.Attach()->Messages()[0].type, Type::kEnded);
}

}  // namespace
}  // namespace platform

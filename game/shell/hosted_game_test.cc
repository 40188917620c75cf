// The waiting caller's node hosting a game with a caller of another node, over an in-memory
// link: each way the game ends early gives the right result to each side (this node's
// caller recorded here, the other told what to record) and this node's caller plays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/node_play_test_support.h"
#include "game/shell/rankings_file.h"
#include "nodeplay/play_protocol.h"
#include "platform/fake_monitor_socket.h"
#include "platform/keyboard.h"

namespace {

namespace fs = std::filesystem;
using nodeplay::Type;

struct HostFixture : NodePlayFixture {
  HostFixture() : NodePlayFixture("Ann Host") {}

  // What the other node was told: its result, and whether this node said it left.
  std::optional<nodeplay::Result> result;
  bool leave = false;
  void ReadPeer() {
    auto parser = nodeplay::MakeParser();
    std::string_view rest(peer->sent);
    while (!rest.empty() && !parser.Broken()) {
      rest.remove_prefix(parser.Feed(rest));
      if (!parser.HasMessage()) continue;
      const nodeplay::Message m = parser.Take();
      if (nodeplay::TypeOf(m) == Type::kResult) result = nodeplay::ParseResult(m.payload);
      if (nodeplay::TypeOf(m) == Type::kLeave) leave = true;
    }
  }
  std::optional<RankingEntry> Ranked(const std::string& name) {
    for (const RankingEntry& e : ReadRankings(10)) {
      if (RankedName(e.Name) == name) return e;
    }
    return std::nullopt;
  }
};

TEST(HostedGame, EachEarlyEndGivesEachSideItsResult) {
  enum class End { kOtherNodeGoes, kOtherIdles, kCallerHangsUp, kCallerOutOfTime, kSysopPutsOut };
  struct Case {
    const char* what;
    End end;
    bool callerWins;
  };
  const Case cases[] = {
      {"the other node goes", End::kOtherNodeGoes, true},
      {"the other caller idles on their turn", End::kOtherIdles, true},
      {"this caller hangs up", End::kCallerHangsUp, false},
      {"this caller's time runs out", End::kCallerOutOfTime, false},
      {"this node's sysop puts the caller out", End::kSysopPutsOut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostFixture f;
    f.Caller(100, "\r");  // this caller's colour; then the other caller's turn to choose
    switch (c.end) {
      case End::kOtherNodeGoes:
        f.line().onPoll = [&f, poll = f.line().onPoll] {
          poll();
          if (f.fake.clock.SteadyMs() > 2000) f.peer->closed = true;
        };
        break;
      case End::kOtherIdles:
        break;  // nobody presses anything on the other node
      case End::kCallerHangsUp:
        f.HangUpAt(2000);
        break;
      case End::kCallerOutOfTime:
        f.door.TimeLimit = 2;  // out at the second minute change
        break;
      case End::kSysopPutsOut:
        f.keys.At(2000, std::string{'\0', static_cast<char>(platform::scan::kF10)});
        break;
    }
    HostGame(f.context, f.link, "Bob Join");
    f.ReadPeer();
    if (c.end == End::kOtherNodeGoes) {
      EXPECT_FALSE(f.result.has_value());  // nobody to tell
    } else {
      ASSERT_TRUE(f.result.has_value());
      EXPECT_EQ(f.result->won, !c.callerWins);
      EXPECT_EQ(f.result->otherLeft, !c.callerWins);  // the other caller is told "... left"
      EXPECT_TRUE(f.leave);
    }
    const auto ranked = f.Ranked("Ann Host");
    ASSERT_TRUE(ranked.has_value());
    EXPECT_EQ(ranked->Won, c.callerWins ? 1 : 0);
    EXPECT_EQ(ranked->Lost, c.callerWins ? 0 : 1);
    EXPECT_FALSE(f.Ranked("Bob Join").has_value());  // the other node records its own
    if (c.callerWins) {
      EXPECT_FALSE(f.door.Aborted);  // back to the menu
      EXPECT_NE(f.line().sent.find("Bob Join has left the game: you win."), std::string::npos);
    }
    EXPECT_EQ(f.game.Player2Keys, nullptr);
  }
}

// The other caller's keys reach player 2's prompts through the filter: their colour, never
// this caller's; their F10 (as a terminal and a PC send it) puts nobody out, and the game
// goes on to the roll for start.
TEST(HostedGame, TheOtherCallersKeysChooseTheirColourOnly) {
  HostFixture f;
  f.Caller(100, "\r");
  f.line().onPoll = [&f, poll = f.line().onPoll, sent = false]() mutable {
    poll();
    if (!sent && f.fake.clock.SteadyMs() > 1000) {
      nodeplay::Append(f.peer->incoming, Type::kKeys,
                       std::string("\x1b[21~") + std::string("\0\x44", 2) + "\x1b[C\r");
      sent = true;
    }
  };
  f.HangUpAt(8000);  // then this caller hangs up
  HostGame(f.context, f.link, "Bob Join");
  EXPECT_NE(f.game.Player2.Color, f.game.Player1.Color);
  EXPECT_EQ(f.game.Player2.Name, "Bob Join");
  EXPECT_NE(f.line().sent.find("ROLL For Start"), std::string::npos);
  EXPECT_EQ(f.door.TimeLimit, 60);
}

}  // namespace

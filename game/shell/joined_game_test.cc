// The joining caller's node over an in-memory link: the host's cells drawn through this door
// (this node's video memory and the caller's line), this caller's keys sent on, and each way
// the game ends giving this caller their result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/shell/node_play_test_support.h"
#include "game/shell/rankings_file.h"
#include "nodeplay/play_protocol.h"
#include "nodeplay/screen_sender.h"
#include "platform/fake_monitor_socket.h"
#include "platform/keyboard.h"

namespace {

namespace fs = std::filesystem;
using nodeplay::Type;

struct JoinFixture : NodePlayFixture {
  JoinFixture() : NodePlayFixture("Bob Join") {}

  // What the host sends at ms of the virtual clock.
  void HostAt(int64_t ms, std::string framed) {
    line().onPoll = [this, ms, framed, poll = line().onPoll, sent = false]() mutable {
      poll();
      if (!sent && fake.clock.SteadyMs() >= ms) {
        peer->incoming += framed;
        sent = true;
      }
    };
  }
  std::string KeysSent() {
    std::string keys;
    auto parser = nodeplay::MakeParser();
    std::string_view rest(peer->sent);
    while (!rest.empty() && !parser.Broken()) {
      rest.remove_prefix(parser.Feed(rest));
      if (parser.HasMessage()) {
        const nodeplay::Message m = parser.Take();
        if (nodeplay::TypeOf(m) == Type::kKeys) keys += m.payload;
        if (nodeplay::TypeOf(m) == Type::kLeave) keys += "<leave>";
      }
    }
    return keys;
  }
  std::optional<RankingEntry> Ranked() {
    for (const RankingEntry& e : ReadRankings(10)) {
      if (RankedName(e.Name) == "Bob Join") return e;
    }
    return std::nullopt;
  }
};

std::string Framed(Type type, const std::string& payload = {}) {
  std::string out;
  nodeplay::Append(out, type, payload);
  return out;
}

// The host's whole screen, then a change and the cursor: this node's rows 1-24 are the host's,
// cell for cell (colours too); the status line stays this node's.
TEST(JoinedGame, TheHostsCellsAreDrawnHere) {
  JoinFixture f;
  platform::VideoMemory host;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      host.Char(column, row) =
          static_cast<uint8_t>(column == 80 && row == 24 ? ' ' : 'A' + (row + column) % 26);
      host.Attr(column, row) = static_cast<uint8_t>((row * 7 + column) % 128);
    }
  }
  host.Char(30, 5) = 0xDB;  // a block of code page 437
  host.Char(31, 5) = 0x1B;  // an ESC in the cells is drawn as a blank, never sent as one
  nodeplay::ScreenSender sender;
  std::string framed;
  sender.Changes(host, {12, 7}, framed);
  f.HostAt(100, framed + Framed(Type::kResult, nodeplay::ResultPayload({false, 1, false})) +
                    Framed(Type::kLeave));
  f.line().sent.clear();
  JoinedGame(f.context, f.link, "Ann Host");
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if ((column == 31 && row == 5) || (column == 80 && row == 24)) continue;
      ASSERT_EQ(f.fake.video.Char(column, row), host.Char(column, row)) << column << "," << row;
      ASSERT_EQ(f.fake.video.Attr(column, row), host.Attr(column, row)) << column << "," << row;
    }
  }
  EXPECT_EQ(f.fake.video.Char(31, 5), ' ');
}

// The sysop of this node chats with this caller in the middle of the game: afterwards the
// game's screen is back as the host last sent it.
TEST(JoinedGame, AfterTheSysopsChatTheGameScreenIsBack) {
  JoinFixture f;
  platform::VideoMemory host;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 79; ++column) {
      host.Char(column, row) = static_cast<uint8_t>('a' + (row * 3 + column) % 26);
      host.Attr(column, row) = static_cast<uint8_t>(1 + (row + column) % 15);
    }
  }
  nodeplay::ScreenSender sender;
  std::string framed;
  sender.Changes(host, {5, 5}, framed);
  f.HostAt(100, framed);
  f.keys.At(300, std::string{'\0', static_cast<char>(platform::scan::kF1)});
  f.keys.At(2000, "\x1b");  // the sysop ends the chat
  f.line().onPoll = [&f, poll = f.line().onPoll] {
    poll();
    if (f.fake.clock.SteadyMs() >= 5000 && f.peer->incoming.empty() && f.link.Open()) {
      f.peer->incoming =
          Framed(Type::kResult, nodeplay::ResultPayload({false, 1, false})) + Framed(Type::kLeave);
    }
  };
  JoinedGame(f.context, f.link, "Ann Host");
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 79; ++column) {
      ASSERT_EQ(f.fake.video.Char(column, row), host.Char(column, row)) << column << "," << row;
      ASSERT_EQ(f.fake.video.Attr(column, row), host.Attr(column, row)) << column << "," << row;
    }
  }
}

TEST(JoinedGame, EachEndGivesThisCallerTheirResult) {
  struct Case {
    const char* what;
    std::string host;  // what the host sends, at 100 ms
    bool hangUp;       // this caller hangs up at 200 ms (or, with timeLimit, runs out of time)
    int timeLimit;
    int won, lost;
    const char* told;  // the line this caller gets, or nullptr
  };
  const Case cases[] = {
      {"the game ends: a gammon for this caller",
       Framed(Type::kResult, nodeplay::ResultPayload({true, 2, false})) + Framed(Type::kLeave),
       false, 60, 2, 0, nullptr},
      {"the game ends: a loss",
       Framed(Type::kResult, nodeplay::ResultPayload({false, 1, false})) + Framed(Type::kLeave),
       false, 60, 0, 1, nullptr},
      {"the host's caller quits or leaves",
       Framed(Type::kResult, nodeplay::ResultPayload({true, 1, true})) + Framed(Type::kLeave),
       false, 60, 1, 0, "Ann Host has left the game: you win."},
      {"the host's node goes without a word", "", false, 60, 1, 0,
       "Ann Host has left the game: you win."},
      {"this caller hangs up", "", true, 60, 0, 1, nullptr},
      {"this caller's time runs out", "", true, 2, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JoinFixture f;
    if (!c.host.empty()) f.HostAt(100, c.host);
    if (c.host.empty() && !c.hangUp) {
      f.line().onPoll = [&f, poll = f.line().onPoll] {
        poll();
        if (f.fake.clock.SteadyMs() >= 100) f.peer->closed = true;
      };
    }
    f.door.TimeLimit = static_cast<int16_t>(c.timeLimit);
    if (c.hangUp && c.timeLimit == 60) f.HangUpAt(200);
    f.line().sent.clear();
    JoinedGame(f.context, f.link, "Ann Host");
    const auto ranked = f.Ranked();
    ASSERT_TRUE(ranked.has_value());
    EXPECT_EQ(ranked->Won, c.won);
    EXPECT_EQ(ranked->Lost, c.lost);
    if (c.told != nullptr) {
      EXPECT_NE(f.line().sent.find(c.told), std::string::npos);
    }
    if (c.hangUp) {
      EXPECT_NE(f.KeysSent().find("<leave>"), std::string::npos);
    }
  }
}

// This caller's keys go to the host as typed; this node's sysop's F2 acts here and is not sent.
TEST(JoinedGame, TheCallersKeysGoToTheHostTheSysopsStayHere) {
  JoinFixture f;
  f.Caller(100, "R\x1b[CE");
  f.keys.At(150, std::string{'\0', static_cast<char>(platform::scan::kF2)});
  f.HostAt(400, Framed(Type::kLeave));
  JoinedGame(f.context, f.link, "Ann Host");
  EXPECT_EQ(f.KeysSent(), "R\x1b[CE");
  EXPECT_EQ(f.door.TimeLimit, 70);
}

}  // namespace

// Player 2 as a caller on another node: on player 2's turn the prompts read the other node's
// keys and nothing else of the callers' (this node's caller is not player 2); on player 1's
// turn the other node's keys wait; the sysop's keys act as in any wait; the other caller's
// inactivity puts them out, not this node's caller.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "game/play/play_test_support.h"
#include "game/play/remote_keys.h"
#include "game/play/turn_menu.h"
#include "game/play/wait_game_key.h"
#include "platform/keyboard.h"

namespace {

using Mode = PlayFixture::Mode;

const KeySet kArrows = MakeKeySet("\rKM");
const KeySet kMenu = MakeKeySet("\r EFQR");

class ScriptedRemote : public RemoteKeys {
 public:
  explicit ScriptedRemote(Door& door) : door_(door) {}
  std::deque<uint8_t> keys;
  int putOut = 0;
  void Type(const std::string& bytes) { keys.insert(keys.end(), bytes.begin(), bytes.end()); }
  bool KeyWaiting() override { return !keys.empty(); }
  uint8_t ReadKey() override {
    if (keys.empty()) return 0;
    const uint8_t key = keys.front();
    keys.pop_front();
    return key;
  }
  void Purge() override { keys.clear(); }
  // As the host does: play stops.
  void PutOut() override {
    ++putOut;
    door_.Aborted = true;
  }

 private:
  Door& door_;
};

struct RemoteFixture : PlayFixture {
  ScriptedRemote remote{door};
  RemoteFixture() : PlayFixture(Mode::kRemote) {
    game.Player2.Name = "Bob Join";
    game.Player2.IsComputer = false;
    game.Player2Keys = &remote;
  }
};

TEST(RemotePlayer, PlayerTwosPromptsReadTheOtherNodesKeysOnly) {
  struct Case {
    const char* remote;
    GamePrompt prompt;
    const KeySet* allowed;
    uint8_t key;
  } cases[] = {
      {"\x1b[C", GamePrompt::kArrows, &kArrows, 'M'},
      {"\x1b[D", GamePrompt::kArrows, &kArrows, 'K'},
      {"\x1b[A", GamePrompt::kArrows, &kArrows, 'M'},
      {"k", GamePrompt::kArrows, &kArrows, 'K'},
      {"6", GamePrompt::kArrows, &kArrows, 'M'},
      {"\r", GamePrompt::kArrows, &kArrows, '\r'},
      {"r", GamePrompt::kLetters, &kMenu, 'R'},
      {"\x1b[Ae", GamePrompt::kLetters, &kMenu, 'E'},
      {"x q", GamePrompt::kLetters, &kMenu, ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    RemoteFixture f;
    f.game.SideToMove = -1;
    f.CallerTypes("R\r");  // this node's caller types too: not player 2's keys
    f.remote.Type(c.remote);
    EXPECT_EQ(WaitGameKey(f.door, f.game, *c.allowed, c.prompt), c.key);
    EXPECT_FALSE(f.door.Aborted);
    EXPECT_EQ(f.door.ReadAnyKey(), 'R');  // still waiting on the line
  }
}

// Arrows typed ahead by the other caller each count: none is read away as a sequence's tail.
TEST(RemotePlayer, ArrowsTypedAheadEachStep) {
  RemoteFixture f;
  f.game.SideToMove = -1;
  f.remote.Type("\x1b[C\x1b[D\x1b[C\r");
  std::string keys;
  for (int i = 0; i < 4; ++i)
    keys.push_back(static_cast<char>(WaitGameKey(f.door, f.game, kArrows)));
  EXPECT_EQ(keys, "MKM\r");
}

TEST(RemotePlayer, OnPlayerOnesTurnTheOtherNodesKeysWait) {
  RemoteFixture f;
  f.game.SideToMove = 1;
  f.remote.Type("F");
  f.CallerTypes("R");
  EXPECT_EQ(WaitGameKey(f.door, f.game, kMenu, GamePrompt::kLetters), 'R');
  ASSERT_EQ(f.remote.keys.size(), 1u);
}

// The sysop's keys are this node's own during the other caller's turn: F2 gives this node's
// caller ten minutes; the chat key from the other node is no F1.
TEST(RemotePlayer, TheSysopsKeysActDuringTheOtherCallersTurn) {
  RemoteFixture f;
  f.game.SideToMove = -1;
  const int16_t before = f.door.TimeLimit;
  f.LocalKey(std::string{'\0', static_cast<char>(platform::scan::kF2)});
  f.onPoll = [&] {
    if (f.door.TimeLimit != before && f.remote.keys.empty()) f.remote.Type("\r");
  };
  EXPECT_EQ(WaitGameKey(f.door, f.game, kArrows), '\r');
  EXPECT_EQ(f.door.TimeLimit, before + 10);
  EXPECT_FALSE(f.door.ChatRequested);
}

// The other caller sits idle on their turn: after the warning they are put out; the wait
// then ends, this node's caller untouched by the inactivity rule.
TEST(RemotePlayer, TheOtherCallersInactivityPutsThemOut) {
  RemoteFixture f;
  f.game.SideToMove = -1;
  WaitGameKey(f.door, f.game, kArrows);
  EXPECT_EQ(f.remote.putOut, 1);
  EXPECT_GE(f.fake.clock.SteadyMs(), 4 * 60 * 1000);
}

// The message line on the other caller's turn: their keys, Backspace taking one back, an arrow
// typing nothing; shown on this node's caller's screen too, in the case they typed.
TEST(RemotePlayer, TheOtherCallerTypesTheirMessage) {
  RemoteFixture f;
  f.game.SideToMove = -1;
  f.remote.Type("Hi\x1b[Ax\bthere\r");
  f.CallerTypes("zz");  // not the other caller's
  EXPECT_EQ(EnterRemoteMessage(f.door, f.remote), "Hithere\r");
  EXPECT_NE(f.Line().sent.find("Hi"), std::string::npos);
  EXPECT_NE(f.Line().sent.find("there"), std::string::npos);
  EXPECT_EQ(f.door.ReadAnyKey(), 'z');
}

}  // namespace

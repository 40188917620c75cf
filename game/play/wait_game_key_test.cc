#include "game/play/wait_game_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "door/terminal_keys_test_support.h"
#include "game/play/play_test_support.h"
#include "platform/keyboard.h"

namespace {

using Mode = PlayFixture::Mode;

const KeySet kArrows = MakeKeySet("\rKM");
const KeySet kToStep = MakeKeySet("\r\x1b KM");
const KeySet kMenu = MakeKeySet("\r FQR");

int Bels(const std::string& bytes) {
  return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\a'));
}

TEST(WaitGameKey, CallersTerminalKeysAreDecoded) {
  struct Case {
    const char* bytes;
    const KeySet* allowed;
    uint8_t key;
  } cases[] = {
      {"\x1b[A", &kArrows, 'M'},  {"\x1b[B", &kArrows, 'K'},
      {"\x1b[C", &kArrows, 'M'},  {"\x1b[D", &kArrows, 'K'},
      {"\x1bOA", &kArrows, 'M'},  {"\x1b[[D", &kArrows, 'K'},
      {"2", &kArrows, 'M'},       {"4", &kArrows, 'K'},
      {"6", &kArrows, 'M'},       {"8", &kArrows, 'K'},
      {"k", &kArrows, 'K'},       {"\r", &kArrows, '\r'},
      {"r", &kMenu, 'R'},         {" ", &kMenu, ' '},
      {"\x1b\x1b", &kToStep, 27}, {"x\x1b[Zq\r", &kArrows, '\r'},
      {"\x1b[2~f", &kMenu, 'F'},
  };
  for (const Case& c : cases) {
    PlayFixture f(Mode::kRemote);
    f.CallerTypes(c.bytes);
    EXPECT_EQ(WaitGameKey(f.door, f.game, *c.allowed), c.key) << c.bytes;
    EXPECT_FALSE(f.door.Aborted) << c.bytes;
  }
}

// The turn menu takes letters: an arrow or function key is read whole and chooses nothing,
// whether the caller's terminal sends it or the sysop presses it on the sysop's own turn; at
// the arrow prompts the same keys still step the cursor.
TEST(WaitGameKey, AtALetterPromptKeySequencesChooseNothing) {
  for (const TerminalKey& key : TerminalKeys()) {
    SCOPED_TRACE(key.name);
    PlayFixture f(Mode::kRemote);
    f.CallerKeys({key.bytes, " "});
    EXPECT_EQ(WaitGameKey(f.door, f.game, kMenu, GamePrompt::kLetters), ' ');
    EXPECT_FALSE(f.door.KeyWaiting());
  }
  for (uint8_t scan : {platform::scan::kUp, platform::scan::kPageDown, platform::scan::kInsert,
                       platform::scan::kEnd, uint8_t{0x21}}) {  // 21h: Alt-F
    SCOPED_TRACE(int(scan));
    PlayFixture f(Mode::kRemote);
    f.game.Player2.IsComputer = false;
    f.game.SideToMove = -1;
    f.LocalKey(std::string{'\0', static_cast<char>(scan)});
    f.LocalKey(" ");
    EXPECT_EQ(WaitGameKey(f.door, f.game, kMenu, GamePrompt::kLetters), ' ');
    EXPECT_FALSE(f.door.ChatRequested);
  }
  PlayFixture f(Mode::kRemote);
  f.CallerTypes("\x1b[A");
  EXPECT_EQ(WaitGameKey(f.door, f.game, kArrows, GamePrompt::kArrows), 'M');
}

TEST(WaitGameKey, PcKeysAndTheKeypadAtTheLocalKeyboard) {
  struct Case {
    uint8_t first, second;
    uint8_t key;
  } cases[] = {{0, platform::scan::kUp, 'K'},
               {0, platform::scan::kDown, 'M'},
               {0, platform::scan::kLeft, 'K'},
               {0, platform::scan::kRight, 'M'},
               {'8', 0, 'K'},
               {'2', 0, 'M'},
               {'r', 0, 'R'}};
  for (const Case& c : cases) {
    PlayFixture f(Mode::kLocal);
    f.fake.keyboard.Key(c.first);
    if (c.second) f.fake.keyboard.Key(c.second);
    const KeySet& allowed = c.key == 'R' ? kMenu : kArrows;
    EXPECT_EQ(WaitGameKey(f.door, f.game, allowed), c.key) << int(c.first) << " " << int(c.second);
  }
}

TEST(WaitGameKey, ALoneEscWaitsForTheNextKeyAndYieldsIt) {
  PlayFixture f(Mode::kRemote);
  f.CallerTypes("\x1b");
  int polls = 0;
  f.onPoll = [&] {
    if (++polls == 200) f.Line().Type("R");
  };
  EXPECT_EQ(WaitGameKey(f.door, f.game, kMenu), 'R');
  EXPECT_FALSE(f.door.Aborted);
}

TEST(WaitGameKey, AnUnfinishedSequenceNeverHoldsTheWait) {
  // The caller sends ESC and nothing more: the inactivity rule still puts the caller out.
  PlayFixture f(Mode::kRemote);
  f.CallerTypes("\x1b");
  WaitGameKey(f.door, f.game, kMenu);
  EXPECT_TRUE(f.door.Aborted);
  EXPECT_EQ(f.Row(24, 35, 57), " Inactivity Warning !!!");

  // A carrier lost while the sequence waits for its next byte ends the wait.
  PlayFixture g(Mode::kRemote);
  g.CallerTypes("\x1b");
  int polls = 0;
  g.onPoll = [&] {
    if (++polls == 50) g.Line().HangUp();
  };
  WaitGameKey(g.door, g.game, kMenu);
  EXPECT_FALSE(g.door.Online());
  EXPECT_LT(g.fake.clock.elapsedMs, 60'000);
}

TEST(WaitGameKey, AnIdleCallerIsWarnedAtTheFourthMinuteChangeAndRemovedAtTheFifth) {
  PlayFixture f(Mode::kRemote);
  f.fake.clock.SetTime(10, 0, 30);
  int64_t lastKey = 0;
  bool warnedEarly = false;
  f.onPoll = [&] {
    // Keys outside the allowed set keep coming and change nothing.
    if (f.fake.clock.elapsedMs - lastKey >= 20'000) {
      lastKey = f.fake.clock.elapsedMs;
      f.Line().Type("x");
    }
    // The fourth change of minute is 10:04, 210 seconds into the wait.
    if (f.fake.clock.elapsedMs < 210'000 && f.Row(24, 35, 57) == " Inactivity Warning !!!") {
      warnedEarly = true;
    }
  };
  WaitGameKey(f.door, f.game, kMenu);
  EXPECT_TRUE(f.door.Aborted);
  EXPECT_FALSE(warnedEarly);
  EXPECT_EQ(f.Row(24, 35, 57), " Inactivity Warning !!!");
  EXPECT_EQ(f.Attr(36, 24), Attr(15));
  // Removed at 10:05, the fifth change.
  EXPECT_GE(f.fake.clock.elapsedMs, 270'000);
  EXPECT_LT(f.fake.clock.elapsedMs, 280'000);
  // Two warnings (the fourth and the fifth change), each between two beeps for the caller.
  EXPECT_EQ(Bels(f.Line().sent), 4);
  // The minutes left were brought up to date at (2, 2).
  EXPECT_NE(f.Row(2, 2, 20).find("Minutes Left"), std::string::npos);
}

TEST(WaitGameKey, TheSysopAnswersForTheCallerOnlyWithTheExactAllowedKey) {
  PlayFixture f(Mode::kRemote);
  f.fake.keyboard.Type("r\rR");
  EXPECT_EQ(WaitGameKey(f.door, f.game, kMenu), 'R');

  // Enter from the local keyboard is no answer: the wait goes on until the caller's Enter.
  PlayFixture g(Mode::kRemote);
  g.fake.keyboard.Key('\r');
  bool callerTyped = false;
  g.onPoll = [&] {
    if (!callerTyped && g.fake.keyboard.Empty()) {
      callerTyped = true;
      g.Line().Type("\r");
    }
  };
  EXPECT_EQ(WaitGameKey(g.door, g.game, kMenu), '\r');
  EXPECT_TRUE(callerTyped);
  g.door.Online();  // a poll brings in anything still on its way
  EXPECT_FALSE(g.door.KeyWaiting());
}

TEST(WaitGameKey, TheSysopsFunctionKeysActDuringTheCallersWait) {
  PlayFixture f(Mode::kRemote);
  f.fake.keyboard.Extended(platform::scan::kF10);
  WaitGameKey(f.door, f.game, kMenu);
  EXPECT_TRUE(f.door.Aborted);

  // F1 asks for the chat; the wait goes on until the caller's next allowed key.
  PlayFixture g(Mode::kRemote);
  g.fake.keyboard.Extended(platform::scan::kF1);
  g.CallerTypes("xyz\r");
  EXPECT_EQ(WaitGameKey(g.door, g.game, kArrows), '\r');
  EXPECT_TRUE(g.door.ChatRequested);
  EXPECT_FALSE(g.door.Aborted);
}

TEST(WaitGameKey, OnTheSysopsOwnTurnTheKeysComeFromTheLocalKeyboard) {
  PlayFixture f(Mode::kRemote);
  f.game.Player2.Name = "Jack Sysop";
  f.game.Player2.IsComputer = false;
  f.game.SideToMove = -1;
  f.CallerTypes("\r");  // the caller's keys don't count now
  f.fake.keyboard.Extended(platform::scan::kRight);
  EXPECT_EQ(WaitGameKey(f.door, f.game, kArrows), 'M');
  f.fake.keyboard.Key('\r');
  EXPECT_EQ(WaitGameKey(f.door, f.game, kArrows), '\r');
  f.door.Online();
  EXPECT_TRUE(f.door.KeyWaiting());  // the caller's Enter is still unread
}

TEST(WaitGameKey, TheCallerHangingUpEndsTheSysopsOwnTurn) {
  // The sysop has pressed nothing yet, or only the ESC that begins a key sequence.
  for (const char* typed : {"", "\x1b"}) {
    PlayFixture f(Mode::kRemote);
    f.game.Player2.Name = "Jack Sysop";
    f.game.Player2.IsComputer = false;
    f.game.SideToMove = -1;
    f.fake.keyboard.Type(typed);
    int polls = 0;
    f.onPoll = [&] {
      if (++polls == 50) f.Line().HangUp();
    };
    EXPECT_NO_THROW(WaitGameKey(f.door, f.game, kArrows)) << int(typed[0]);
    EXPECT_FALSE(f.door.Online());
    EXPECT_LT(f.fake.clock.elapsedMs, 60'000);
  }
}

TEST(WaitGameKey, KeysWaitingAtTheLocalKeyboardAfterTheWaitAreReadAway) {
  // Keys pressed after the wait's last look at the keyboard: the last one decides.
  struct Case {
    const char* keys;
    bool chat, aborted;
  } cases[] = {{"xD", false, true}, {"D;", true, false}, {"Dx", false, false}};
  for (const Case& c : cases) {
    PlayFixture f(Mode::kRemote);
    f.CallerTypes("\r");
    // Unseen by the sysop's-key check and by the read of the caller's key (which looks at the
    // local keyboard first); there when the wait ends.
    f.fake.keyboard.Gap();
    f.fake.keyboard.Gap();
    f.fake.keyboard.Type(c.keys);
    EXPECT_EQ(WaitGameKey(f.door, f.game, kArrows), '\r') << c.keys;
    EXPECT_EQ(f.door.ChatRequested, c.chat) << c.keys;
    EXPECT_EQ(f.door.Aborted, c.aborted) << c.keys;
    EXPECT_TRUE(f.fake.keyboard.Empty()) << c.keys;
  }
}

TEST(WaitGameKey, ReturnsAtOnceWhenTheCallIsOver) {
  PlayFixture f(Mode::kRemote);
  f.door.Aborted = true;
  EXPECT_EQ(WaitGameKey(f.door, f.game, kArrows), 0);
  PlayFixture g(Mode::kRemote);
  g.Line().HangUp();
  EXPECT_EQ(WaitGameKey(g.door, g.game, kArrows), 0);
}

TEST(WaitGameKey, SequenceAndKeypadTables) {
  EXPECT_EQ(SequenceKey('A'), 'M');
  EXPECT_EQ(SequenceKey('P'), 'M');
  EXPECT_EQ(SequenceKey('H'), 'K');
  EXPECT_EQ(SequenceKey('K'), 'K');
  EXPECT_EQ(SequenceKey('Q'), 'Q');
  EXPECT_EQ(KeypadKey('5'), '5');
  EXPECT_EQ(KeypadKey('8'), 'K');
}

}  // namespace

namespace {

TEST(WaitGameKey, OnlyTheSysopsF1AsksForTheChat) {
  // From the caller, ESC ";" is a key like any other outside the set.
  PlayFixture f(Mode::kRemote);
  f.CallerKeys({"\x1b;", "\r"});
  EXPECT_EQ(WaitGameKey(f.door, f.game, kArrows), '\r');
  EXPECT_FALSE(f.door.ChatRequested);

  PlayFixture g(Mode::kLocal);
  g.LocalKey(std::string("\0;", 2));
  g.LocalKey("\r");
  EXPECT_EQ(WaitGameKey(g.door, g.game, kArrows), '\r');
  EXPECT_TRUE(g.door.ChatRequested);
}

}  // namespace

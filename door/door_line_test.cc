// The door's side of the caller's line: arrow and function keys at the prompts that take
// letters, and a UTF-8 caller's output and typing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "door/door.h"
#include "door/scheduled_keys_test_support.h"
#include "door/terminal_keys_test_support.h"

namespace {

using namespace std::string_literals;

// A prompt, the key that answers it, and what it must then have returned or shown.
struct LetterPrompt {
  const char* name;
  std::string answer;
  std::function<std::string(Door&)> run;  // what the prompt returned, as text
  std::string result;
  std::string sent;  // everything the caller is sent while the prompt waits
};

std::vector<LetterPrompt> LetterPrompts() {
  return {
      {"menu key", "q",
       [](Door& d) {
         return std::string(1, static_cast<char>(d.GetMenuKey(MakeKeySet("ABIPQR"))));
       },
       "Q", "Q\r\n"},
      {"yes or no", "n", [](Door& d) { return d.AskYesNo(false) ? "yes"s : "no"s; }, "no",
       "No\r\n"},
      {"Enter", "\r",
       [](Door& d) {
         d.WaitForEnter();
         return "done"s;
       },
       "done", ""},
      {"any key", "x", [](Door& d) { return std::string(1, static_cast<char>(d.GetKey())); }, "x",
       ""},
      {"Enter or Escape", "\r",
       [](Door& d) {
         return std::string(1, static_cast<char>(d.GetMenuKey(MakeKeySet("\r\x1b"))));
       },
       "\r", "\r\r\n"},
  };
}

TEST(LetterPrompts, ArrowAndFunctionKeysAreReadWholeAndIgnored) {
  for (const LetterPrompt& prompt : LetterPrompts()) {
    for (const TerminalKey& key : TerminalKeys()) {
      SCOPED_TRACE(std::string(prompt.name) + ", " + key.name);
      RemoteDoorFixture f;
      f.Caller(100, key.bytes);
      f.Caller(2000, prompt.answer);
      EXPECT_EQ(prompt.run(f.door), prompt.result);
      EXPECT_EQ(f.Sent(), prompt.sent);
      EXPECT_GE(f.fake.clock.SteadyMs(), 2000) << "answered before the caller's key";
      EXPECT_FALSE(f.door.KeyWaiting()) << "a part of the sequence is left over";
    }
  }
}

// The Escape key stays a key: alone, it is ESC once no more of a sequence comes; followed at
// once by a key that cannot continue a sequence, both are keys.
TEST(LetterPrompts, ALoneEscapeIsTheEscapeKey) {
  const KeySet enterOrEscape = MakeKeySet("\r\x1b");
  {
    RemoteDoorFixture f;
    f.Caller(100, "\x1b");
    EXPECT_EQ(f.door.GetMenuKey(enterOrEscape), 27);
    EXPECT_LT(f.fake.clock.SteadyMs(), 300);
  }
  {
    RemoteDoorFixture f;
    f.Caller(100, "\x1b\r");
    EXPECT_EQ(f.door.GetKey(), 27);
    EXPECT_EQ(f.door.GetKey(), 13);
  }
  {
    RemoteDoorFixture f;
    f.Caller(100, "\x1b");
    f.Caller(1000, "q");
    EXPECT_EQ(f.door.GetMenuKey(MakeKeySet("Q")), 'Q');
  }
}

// A sequence cut short by a key that cannot go on with it: the sequence is dropped, the key
// counts.
TEST(LetterPrompts, AKeyThatCutsASequenceShortStillCounts) {
  RemoteDoorFixture f;
  f.Caller(100, "\x1b[1\rq");
  EXPECT_EQ(f.door.GetKey(), 13);
  EXPECT_EQ(f.door.GetKey(), 'q');
}

TEST(Utf8Caller, TheCallerIsSentUtf8AndTheLocalScreenKeepsCodePage437) {
  RemoteDoorFixture f;
  f.door.SetUtf8Caller(true);
  f.door.GotoXY(1, 3);
  f.door.SetColor(14, 1);
  f.door.Write("\xc9\xcd\xbb \xdc\x18\x19 caf\x82");
  EXPECT_EQ(f.Sent(), "\x1b[3;1H\x1b[0;33;1;44m╔═╗ ▄↑↓ café");
  EXPECT_EQ(f.Row(3, 1, 12), "\xc9\xcd\xbb \xdc\x18\x19 caf\x82");
}

TEST(Utf8Caller, ALongLineArrivesWholeAndInOrder) {
  // Longer than the runs the door hands the driver at once, in characters and in bytes.
  std::string cp437, utf8;
  for (int i = 0; i < 300; ++i) {
    cp437 += i % 3 == 0 ? "\xcd" : i % 3 == 1 ? "a" : "\x82";
    utf8 += i % 3 == 0 ? "═" : i % 3 == 1 ? "a" : "é";
  }
  for (bool newLine : {false, true}) {
    RemoteDoorFixture f;
    f.door.SetUtf8Caller(true);
    if (newLine) {
      f.door.WriteLn(cp437);
    } else {
      f.door.Write(cp437);
    }
    EXPECT_EQ(f.Sent(), newLine ? utf8 + "\r\n" : utf8) << newLine;
  }
}

TEST(Utf8Caller, ACodePage437CallerIsSentTheBytesAsTheyAre) {
  RemoteDoorFixture f;
  f.door.Write("\xc9\xcd\xbb");
  EXPECT_EQ(f.Sent(), "\xc9\xcd\xbb");
}

TEST(Utf8Caller, TypedCharactersArriveAsTheirCodePage437Bytes) {
  RemoteDoorFixture f;
  f.door.SetUtf8Caller(true);
  f.Caller(100, "\xc3\xa9");
  f.Caller(200, "\xe2\x95");  // a character in two parts: one key once whole
  f.Caller(300, "\x94");
  f.Caller(400,
           "\xe2\x82\xac"
           "x");  // the euro has no CP437 form
  EXPECT_EQ(f.door.GetKey(), 0x82);
  EXPECT_EQ(f.door.GetKey(), 0xC9);
  EXPECT_GE(f.fake.clock.SteadyMs(), 300);
  EXPECT_EQ(f.door.GetKey(), 'x');
}

TEST(Utf8Caller, APurgeDropsAHalfTypedCharacter) {
  RemoteDoorFixture f;
  f.door.SetUtf8Caller(true);
  f.Caller(100, "\xc3");
  f.Caller(1000, "\xa9z");
  f.door.Pause(500);
  f.door.PurgeInput();
  EXPECT_EQ(f.door.GetKey(), 'z');
}

}  // namespace

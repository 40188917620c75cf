// The split-screen chat: both halves' wrapping and scrolling, the keys it ignores, the way out
// and the time given back.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "door/door.h"
#include "door/scheduled_keys_test_support.h"

namespace {

constexpr char kEsc[] = "\x1b";

std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(std::string(" \0", 2)) + 1);
  return row;
}

// A chat on a remote call, rows read without their trailing blanks.
struct ChatFixture : RemoteDoorFixture {
  std::string Row(int row) const { return Trimmed(RemoteDoorFixture::Row(row)); }
};

TEST(Chat, BannerAndDividerOnBothScreens) {
  ChatFixture f;
  f.keys.At(100, kEsc);
  f.door.Chat();
  const std::string divider = "      \x19\x19  Your Input  \x19\x19" + std::string(19, ' ') +
                              "\x18\x18    SySop    \x18\x18" + std::string(18, ' ');
  EXPECT_EQ(divider.size(), 78u);
  EXPECT_TRUE(f.SentHas(" The SySop Wants To Chat  !!!! \r\n"));
  EXPECT_TRUE(f.SentHas(" Hang on a second..\r\n"));
  EXPECT_TRUE(f.SentHas("\x1b[13;1H" + divider + "\r\n"));
  EXPECT_TRUE(f.SentHas("\x1b[0;37;1;47m\x1b[13;1H"));  // white on light grey
  EXPECT_FALSE(f.door.ChatRequested);
}

// Rows as the chat leaves them, just before ESC ends it.
struct Snapshot {
  std::string rows[25];
};

void SnapshotAt(ChatFixture& f, int64_t ms, Snapshot& shot) {
  bool taken = false;
  f.line().onPoll = [&f, &shot, ms, taken, poll = f.line().onPoll]() mutable {
    poll();
    if (!taken && f.fake.clock.SteadyMs() >= ms) {
      for (int r = 1; r <= 24; ++r) shot.rows[r] = f.Row(r);
      taken = true;
    }
  };
}

TEST(Chat, TheSysopsWordsWrapAtColumn78AndTheCallersAt77) {
  ChatFixture f;
  f.keys.At(100, std::string(69, 'x') + " hello world\r" + std::string(70, 'z') + " ab cdefg");
  f.Caller(200, std::string(70, 'y') + " hi there");
  Snapshot shot;
  SnapshotAt(f, 300, shot);
  f.keys.At(400, kEsc);
  f.door.Chat();
  EXPECT_EQ(shot.rows[4], std::string(69, 'x') + " hello");
  EXPECT_EQ(shot.rows[5], "world");
  EXPECT_EQ(shot.rows[6], std::string(70, 'z') + " ab");
  EXPECT_EQ(shot.rows[7], "cdefg");
  EXPECT_EQ(shot.rows[14], std::string(70, 'y') + " hi");
  EXPECT_EQ(shot.rows[15], "there");
  // The caller saw each word taken back as its next letter reached the column, and written
  // again on the next line.
  EXPECT_TRUE(f.SentHas("\x1b[4;78H\b \b\r\n\x1b[5;1Hwo"));
  EXPECT_TRUE(f.SentHas("\x1b[6;78H\b \b\b \b\b \b\r\n\x1b[7;1Hcdef"));
  EXPECT_TRUE(f.SentHas("\x1b[14;77H\b \b\b \b\r\n\x1b[15;1Hth\x1b[15;3He"));
}

TEST(Chat, EachHalfScrollsKeepingItsLastLine) {
  ChatFixture f;
  // The sysop fills rows 4 to 11, then one more line end scrolls the upper half.
  f.keys.At(100, "one\rtwo\r\r\r\r\r\rlast\rnext");
  // The caller fills rows 14 to 22, then wraps a word past row 22.
  f.Caller(200, "a\rb\rc\rd\re\rf\rg\rh\r" + std::string(72, 'z') + " tail");
  Snapshot shot;
  SnapshotAt(f, 300, shot);
  f.keys.At(400, kEsc);
  f.door.Chat();

  EXPECT_EQ(shot.rows[1], "last");
  EXPECT_EQ(shot.rows[2], "next");
  for (int r = 3; r <= 12; ++r) EXPECT_EQ(shot.rows[r], "") << r;
  EXPECT_EQ(shot.rows[13].substr(6, 2), "\x19\x19");  // the divider stays
  EXPECT_EQ(shot.rows[14], std::string(72, 'z'));
  EXPECT_EQ(shot.rows[15], "tail");
  for (int r = 16; r <= 24; ++r) EXPECT_EQ(shot.rows[r], "") << r;
}

TEST(Chat, ControlBytesAndHighBytesAreIgnoredAndBackspaceErases) {
  ChatFixture f;
  f.keys.At(100, std::string("ab\x01\x80\xff\x07") + "c\bd");
  f.Caller(150, std::string("\x02\x90\xfe") + "pq\bZ");
  Snapshot shot;
  SnapshotAt(f, 200, shot);
  f.keys.At(300, kEsc);
  f.door.Chat();
  EXPECT_EQ(shot.rows[4], "abd");
  EXPECT_EQ(shot.rows[14], "pZ");
}

TEST(Chat, ExtendedKeysOfTheSysopAreTypedAsTheirScanCode) {
  ChatFixture f;
  f.keys.ExtendedAt(100, 0x44);  // F10 is no way out of a chat: its 0 is dropped, D is typed
  Snapshot shot;
  SnapshotAt(f, 200, shot);
  f.keys.At(300, kEsc);
  f.door.Chat();
  EXPECT_EQ(shot.rows[4], "D");
  EXPECT_FALSE(f.door.Aborted);
}

TEST(Chat, TheChatTimeIsGivenBackUpToAnHour) {
  struct Case {
    int16_t limit;
    int minutes;
    int16_t leftAfter;
  } cases[] = {{30, 12, 30}, {120, 90, 90}, {20, 3, 20}};
  for (const Case& c : cases) {
    ChatFixture f;
    f.fake.idle.stepMs = 1000;
    f.door.TimeLimit = c.limit;
    f.keys.At(int64_t{c.minutes} * 60'000, kEsc);
    f.door.Chat();
    EXPECT_EQ(f.door.MinutesLeft(), c.leftAfter) << c.minutes;
  }
}

TEST(Chat, ALostCarrierEndsIt) {
  ChatFixture f;
  f.HangUpAt(5000);
  f.door.Chat();
  EXPECT_LT(f.fake.clock.SteadyMs(), 5100);
  EXPECT_FALSE(f.door.ChatRequested);
}

TEST(Chat, AFloodFromTheCallerCannotKeepTheSysopOut) {
  ChatFixture f;
  long sent = 0;
  const long flood = 200'000;
  // The caller's line never runs dry until the flood is spent.
  f.line().onPoll = [&f, &sent, flood] {
    while (sent < flood && f.line().incoming.size() < 64) {
      f.line().incoming.push_back('k');
      ++sent;
    }
  };
  f.keys.At(0, kEsc);
  f.door.Chat();
  EXPECT_LT(sent, flood / 10);
}

// A paste of 4 KB, far more than the receive ring holds: the line holds what the ring has no
// room for, so every line of it reaches the chat, in order.
TEST(Chat, APastedBurstArrivesWhole) {
  ChatFixture f;
  std::string burst, words;
  for (int n = 0; burst.size() < 4096; ++n) {
    const std::string word = "w" + std::to_string(1000 + n);
    burst += word + "\r";
    words += word;
  }
  f.Caller(100, burst);
  f.keys.At(60'000, kEsc);
  f.door.Chat();
  // The words as they were echoed, in order, each once (a scroll keeps the last line, which
  // may repeat the last word seen).
  std::string echoed, sent;
  const std::string& raw = f.Sent();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
      i += 2;
      while (i < raw.size() && !std::isalpha(static_cast<unsigned char>(raw[i]))) ++i;
      continue;
    }
    sent.push_back(raw[i]);
  }
  for (size_t at = sent.find('w'); at != std::string::npos; at = sent.find('w', at + 1)) {
    const std::string word = sent.substr(at, 5);
    if (word.size() < 5 || word.find_first_not_of("0123456789", 1) != std::string::npos) continue;
    if (echoed.size() < 5 || echoed.compare(echoed.size() - 5, 5, word) != 0) echoed += word;
  }
  EXPECT_EQ(echoed, words);
}

TEST(Chat, InLocalModeTheSysopIsTold) {
  ScheduledDoorFixture f;
  f.door.ChatRequested = true;
  f.door.Chat();
  EXPECT_EQ(Trimmed(f.Row(1)), " Want to Chat with yourself aye???");
  EXPECT_EQ(f.fake.clock.pauses.back(), 2000);
  EXPECT_FALSE(f.door.ChatRequested);
}

}  // namespace

// The split-screen chat: the sysop types in the upper half (rows 1-11), the caller in the lower
// half (rows 14-22), each half with its own word wrap and scrolling, on both screens at once.
#include <string>

#include "door/door.h"
#include "door/door_text.h"

namespace {

constexpr uint8_t kBs = 8;
constexpr uint8_t kCr = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kSpace = 32;
constexpr int kSysopLastRow = 11;
constexpr int kCallerLastRow = 22;
constexpr int kSysopWrapColumn = 78;
constexpr int kCallerWrapColumn = 77;
// A word longer than this is forgotten and so never carried over at a wrap.
constexpr size_t kLongestWord = 15;
// The caller's keys taken in one pass: a flood from the line must not shut out the sysop's
// keys (and so the ESC that ends the chat).
constexpr int kCallerKeysPerPass = 128;

std::string Divider() {
  const std::string down = "\x19\x19";
  const std::string up = "\x18\x18";
  return std::string(6, ' ') + down + "  Your Input  " + down + std::string(19, ' ') + up +
         "    SySop    " + up + std::string(18, ' ');
}

struct Cursor {
  int column = 1;
  int row = 1;
};

// One side of the chat: where it writes and the word it is typing.
struct ChatSide {
  Cursor cursor;
  std::string word;
};

bool Printable(uint8_t ch) { return ch >= 0x21 && ch <= 0x7F; }

class ChatScreen {
 public:
  explicit ChatScreen(Door& door) : door_(door) {}

  void SysopKey(ChatSide& side, uint8_t ch) {
    if (ch == kCr) {
      door_.WriteLn("");
      side.word.clear();
    } else if (ch == kSpace) {
      side.word.clear();
      door_.Write(" ");
    } else if (Printable(ch)) {
      if (!side.word.empty() && side.cursor.column >= kSysopWrapColumn) {
        EraseWord(side.word);
        door_.WriteLn("");
        side.cursor = LocalCursor();
        if (side.cursor.row > kSysopLastRow) ScrollSysop(side);
        Goto(side.cursor);
        door_.Write(side.word);
        side.word.clear();
      }
      door_.Write(ch);
      AddToWord(side.word, ch);
    } else if (ch == kBs) {
      BackSpace(side.word);
    }
    side.cursor = LocalCursor();
    if (side.cursor.row > kSysopLastRow) ScrollSysop(side);
  }

  void CallerKey(ChatSide& side, uint8_t ch) {
    if (ch == kCr) {
      door_.WriteLn("");
      side.word.clear();
    } else if (ch == kSpace) {
      side.word.clear();
      door_.Write(" ");
    } else if (Printable(ch)) {
      if (!side.word.empty() && side.cursor.column >= kCallerWrapColumn) {
        EraseWord(side.word);
        door_.WriteLn("");
        side.cursor = Cursor{1, LocalCursor().row};
        if (side.cursor.row > kCallerLastRow) ScrollCaller(side);
        Goto(Cursor{1, side.cursor.row});
        door_.Write(side.word);
        side.cursor = LocalCursor();
        side.word.clear();
      }
      Goto(side.cursor);
      door_.Write(ch);
      AddToWord(side.word, ch);
    } else if (ch == kBs) {
      BackSpace(side.word);
    }
    side.cursor = LocalCursor();
    if (side.cursor.row > kCallerLastRow) ScrollCaller(side);
  }

  void Goto(Cursor c) { door_.GotoXY(static_cast<uint8_t>(c.column), static_cast<uint8_t>(c.row)); }

 private:
  Cursor LocalCursor() { return Cursor{door_.Console().WhereX(), door_.Console().WhereY()}; }

  void EraseWord(const std::string& word) {
    for (size_t i = 0; i < word.size(); ++i) door_.Write("\b \b");
  }

  void BackSpace(std::string& word) {
    door_.Write("\b \b");
    if (!word.empty()) word.pop_back();
  }

  static void AddToWord(std::string& word, uint8_t ch) {
    word.push_back(static_cast<char>(ch));
    if (word.size() > kLongestWord) word.clear();
  }

  // The sysop's half keeps only its last full line, moved to row 1; typing goes on in row 2.
  void ScrollSysop(ChatSide& side) {
    const std::string line = ScreenRowText(door_.Console().Video(), 1, 79, side.cursor.row - 1);
    door_.ClearAbove();
    side.cursor = Cursor{1, 1};
    Goto(side.cursor);
    door_.WriteLn(line);
    side.cursor.row = 2;
  }

  // The caller's half keeps only its last full line, moved to row 14; typing goes on in row 15.
  void ScrollCaller(ChatSide& side) {
    const std::string line = ScreenRowText(door_.Console().Video(), 1, 79, side.cursor.row - 1);
    door_.Console().GotoXY(1, 14);
    door_.Console().Write(std::string(800, ' '));
    door_.GotoXY(1, 14);
    door_.ClearBelow();
    door_.DelLine();
    door_.GotoXY(1, 14);
    door_.WriteLn(line);
    side.cursor = Cursor{1, 15};
  }

  Door& door_;
};

}  // namespace

void Door::Chat() {
  if (Local) {
    Console().ClrScr();
    Console().Write(" Want to Chat with yourself aye??? ");
    Pause(2000);
    ChatRequested = false;
    return;
  }
  const int16_t before = MinutesLeft();
  ActivityScope chatting(*this, platform::CallActivity::kChat);
  Console().TextBackground(0);

  ClrScr();
  WriteLn("");
  SetColor(14, 3);
  WriteLn(" The SySop Wants To Chat  !!!! ");
  SetColor(11, 0);
  WriteLn(" Hang on a second..");
  SetColor(15, 7);
  GotoXY(1, 13);
  WriteLn(Divider());

  ChatScreen screen(*this);
  ChatSide sysop{Cursor{1, 4}, {}};
  ChatSide caller{Cursor{1, 14}, {}};
  LogEvent("chat with the sysop begins");
  SetColor(14, 0);
  bool sysopPressedEsc = false;
  // The chat ends with the sysop's Escape (once no more of the sysop's keys wait) or the call.
  DoorWait wait;
  wait.name = "Chat";
  wait.endsOnAbort = false;
  wait.endsOnChat = false;
  wait.abortsOnHangup = false;
  wait.checksTime = false;
  wait.look = [&] {
    if (LocalKeyPressed()) {
      SetColor(14, 0);
      screen.Goto(sysop.cursor);
      const uint8_t ch = ReadLocalKey();
      sysopPressedEsc = ch == kEsc;
      screen.SysopKey(sysop, ch);
      return DoorWait::Pass::kTook;
    }
    int taken = 0;
    while (taken < kCallerKeysPerPass && KeyWaiting() && Online()) {
      SetColor(11, 0);
      screen.Goto(caller.cursor);
      screen.CallerKey(caller, ReadAnyKey());
      ++taken;
    }
    if (sysopPressedEsc || !Online() || CarrierLost()) return DoorWait::Pass::kDone;
    return taken == 0 ? DoorWait::Pass::kNothing : DoorWait::Pass::kTook;
  };
  Await(wait);

  ChatRequested = false;
  // The chat's minutes do not count against the caller, up to an hour of them.
  for (int i = 0; i < 60 && MinutesLeft() < before; ++i) ++StartMinute;
  LogEvent("chat with the sysop ends");
  ClrScr();
}

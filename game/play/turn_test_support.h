#pragma once
// Whole turns and games on the fake platform, in a fresh current folder of their own (where
// "Board.Dat" and the rankings file are looked for): the door, locally or on COM1 of the
// simulated UART with an in-memory caller's line, the game state, the board screen, and end
// screens that record what they were asked to show.
//
// Keys are scripted as a person would press them: each key (or key sequence) is pressed only
// when its moment has come, told by a gate such as "the screen shows this prompt" or "it is the
// sysop's turn", and never in the instant before the program looks for it, so that a discard
// of waiting keys does not swallow it.

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/ansi_emulation.h"
#include "door/door.h"
#include "game/play/board_screen.h"
#include "game/play/play_context.h"
#include "game/play/play_test_support.h"
#include "game/play/turn_loop.h"
#include "game/play/turn_menu.h"
#include "game/rules/game_state.h"
#include "platform/fake_line.h"
#include "platform/fake_platform.h"
#include "platform/temp_folder.h"

// The fresh current folder of a turn's test, removed with everything in it afterwards.
class InFreshFolder {
 public:
  static void WriteFile(const std::string& name, const std::string& bytes) {
    TempFolder::Write(name, bytes);
  }
  static std::string FileBytes(const std::string& name) { return TempFolder::Read(name); }
  const std::string& Dir() const { return folder_.Path(); }

 private:
  TempFolder folder_;
};

// Dice that fall as the test says, then as the fixed seed gives them.
class ScriptedDice : public platform::RandomSource {
 public:
  std::deque<int> faces;
  platform::FakeRandom fallback;
  void Reseed() override {}
  // The value on [0, 1) that RollDie turns into the face.
  double Next() override {
    if (faces.empty()) return fallback.Next();
    const int face = faces.front();
    faces.pop_front();
    return (face - 1) / 5.0;
  }
};

// Key codes.
inline const std::string kEnter = "\r";
inline const std::string kAnsiRight = "\x1b[C", kAnsiLeft = "\x1b[D";
inline const std::string kPcRight("\0M", 2), kPcLeft("\0K", 2);
inline const std::string kF5("\0\x3f", 2);

using KeyGate = std::function<bool()>;

// Key sequences in order, each pressed once its gate opens and the program has looked once
// more; the bytes of one sequence come together.
class GatedKeys {
 public:
  void Press(std::string_view bytes, KeyGate gate = nullptr) {
    if (bytes.empty()) return;
    chunks_.push_back(Chunk{std::string(bytes), std::move(gate)});
  }
  // Asked for the next key when the script has none: what a player would press now, or
  // nothing.
  std::function<std::string()> respond;

  bool Empty() const { return chunks_.empty(); }
  size_t Left() const { return chunks_.size(); }
  // The next sequence may be taken now.
  bool Ready() {
    AskResponder(false);
    if (chunks_.empty()) return false;
    Chunk& c = chunks_.front();
    if (pos_ > 0) return true;
    if (c.gate && !c.gate()) return false;
    if (c.looks < kLooksBefore) {
      ++c.looks;
      return false;
    }
    return true;
  }
  bool Open() {
    AskResponder(true);
    return !chunks_.empty() && (pos_ > 0 || !chunks_.front().gate || chunks_.front().gate());
  }
  uint8_t Take() {
    emptyLooks_ = 0;
    const uint8_t ch = static_cast<uint8_t>(chunks_.front().bytes[pos_++]);
    if (pos_ == chunks_.front().bytes.size()) {
      chunks_.pop_front();
      pos_ = 0;
    }
    return ch;
  }
  // A scripted key whose moment has come goes first; else the responder may answer, once the
  // program is plainly waiting: a read that blocks, or several looks in a row that found
  // nothing (a single look is a discard, and the screen may still show the last prompt).
  void AskResponder(bool blocking) {
    if (!respond || pos_ > 0) return;
    if (!chunks_.empty() && (!chunks_.front().gate || chunks_.front().gate())) return;
    if (!blocking && ++emptyLooks_ < kLooksBeforeAnswer) return;
    const std::string next = respond();
    if (!next.empty()) chunks_.push_front(Chunk{next, nullptr, 0, true});
  }
  std::string TakeChunk() {
    emptyLooks_ = 0;
    std::string bytes = chunks_.front().bytes.substr(pos_);
    chunks_.pop_front();
    pos_ = 0;
    return bytes;
  }

 private:
  struct Chunk {
    std::string bytes;
    KeyGate gate;
    int looks = 0;
    bool answer = false;  // the responder's
  };
  // The looks that find nothing before a key is there: a wait that ends reads away what is
  // waiting, and one that begins may discard it; a person's next key comes later than both.
  static constexpr int kLooksBefore = 2;
  static constexpr int kLooksBeforeAnswer = 3;
  int emptyLooks_ = 0;
  std::deque<Chunk> chunks_;
  size_t pos_ = 0;
};

// The local keyboard of the sysop (and of the player in local mode).
class GatedKeyboard : public platform::Keyboard {
 public:
  GatedKeys keys;
  // Runs whenever the program looks at the keyboard.
  std::function<void()> onLook;
  bool KeyPressed() override {
    if (onLook) onLook();
    return keys.Ready();
  }
  // A read waits for a key; one whose gate is shut can never come, which ends the scenario.
  uint8_t ReadKey() override {
    if (onLook) onLook();
    if (!keys.Open()) throw platform::FakeKeyboard::Exhausted();
    return keys.Take();
  }
};

// End screens that record their calls; each answers the play-again question from a list
// (Yes when the list has run out).
class RecordedEndScreens : public GameEndScreens {
 public:
  explicit RecordedEndScreens(GameState& game) : game_(game) {}
  std::vector<std::string> calls;
  std::vector<bool> playAgain;
  void WinScreen() override { Record("win"); }
  void LoseScreen() override { Record("lose"); }

 private:
  void Record(const char* what) {
    calls.push_back(what);
    const size_t n = calls.size() - 1;
    if (n < playAgain.size() && !playAgain[n]) game_.LeaveGame = true;
  }
  GameState& game_;
};

struct TurnFixture : InFreshFolder {
  enum class Mode { kLocal, kRemote };

  platform::FakePlatform fake;
  GatedKeyboard keyboard;
  ScriptedDice dice;
  platform::Platform platform{fake.video,   fake.console, keyboard,       fake.clock,
                              fake.speaker, dice,         fake.idle,      fake.child,
                              fake.mouse,   fake.ports,   fake.exitChain, fake.system,
                              fake.lines,   fake.errors,  fake.monitor,   fake.callLog};
  platform::FakeSerial serial;
  SerialPort port{serial.hardware, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{platform, screen, port};
  GameState game;
  BoardScreen board{door, game};
  RecordedEndScreens endScreens{game};
  PlayContext play{board, endScreens, "Jack Sysop", "Zed Quarrow"};
  GatedKeys callerKeys;
  // Checked whenever the program looks for a key: once true, the call is put out (as by the
  // sysop's F10), which ends the scenario where the test wants it to end.
  std::function<bool()> stopWhen;

  explicit TurnFixture(Mode mode = Mode::kLocal) {
    keyboard.onLook = [this] { CheckStop(); };
    screen.Reset();
    door.BeginCall();
    door.TimeLimit = 60;
    door.Emulation = AnsiEmulation();
    fake.console.Window(1, 1, 80, 24);
    door.UserName = "John Doe";
    game.Player1.Name = "John Doe";
    game.Player1.Color = 10;
    game.Player2.Name = "COMPUTER";
    game.Player2.Color = 9;
    game.Player2.IsComputer = true;
    if (mode == Mode::kRemote) {
      door.Local = false;
      door.OpenPort(1);
      door.SetBaud(2400);
      Line().onPoll = [this] {
        CheckStop();
        FeedCaller();
      };
    } else {
      door.Local = true;
    }
  }

  platform::FakeLine& Line() { return serial.Line(1); }
  // The player's keys: from the caller's line in a remote call, from the local keyboard in
  // local mode.
  void Player1Presses(std::string_view bytes, KeyGate gate = nullptr) {
    if (door.Local) {
      keyboard.keys.Press(bytes, std::move(gate));
    } else {
      callerKeys.Press(bytes, std::move(gate));
    }
  }
  // A key at the local keyboard.
  void SysopPresses(std::string_view bytes, KeyGate gate = nullptr) {
    keyboard.keys.Press(bytes, std::move(gate));
  }
  // A key of the sysop playing player 2: pressed only in the sysop's own turn.
  void SysopPlays(std::string_view bytes) {
    keyboard.keys.Press(bytes, [this] { return SysopsTurn(); });
  }
  bool SysopsTurn() const { return game.SideToMove == -1 && !game.Player2.IsComputer; }

  // Plays the side (+1 the caller, -1 the sysop) by taking whatever is offered: Enter at the
  // roll for start, R at the menu, the first movable pip and its first destination, the double
  // offered; the play-again questions are answered from the list, then with No.
  void AutoPlay(int side, std::vector<bool> playAgain = {}) {
    auto answers = std::make_shared<std::deque<bool>>(playAgain.begin(), playAgain.end());
    auto toAnswers = std::make_shared<int>(0);
    auto respond = [this, side, answers, toAnswers]() -> std::string {
      if (Row(12, 31, 63).find("P l a y   A g a i n ?") != std::string::npos) {
        // The question is the caller's; the prompts behind the box are old.
        if (side != 1) return "";
        const bool yes = answers->empty() || answers->front();
        if (!answers->empty()) answers->pop_front();
        return yes ? "Y" : "N";
      }
      if (game.SideToMove != side) return "";
      const std::string prompt = Row(23);
      if (prompt.rfind(" Move Pip  TO.....", 0) == 0) {
        // Enter on a destination that is not there does nothing: try the other die.
        return ++*toAnswers % 4 == 0 ? kPcRight : kEnter;
      }
      *toAnswers = 0;
      if (prompt.rfind(" Selection? =>", 0) == 0) return "R";
      if (prompt.rfind(" Move Pip FROM...", 0) == 0) return kEnter;
      if (prompt.rfind(" ROLL For Start <ENTER> ", 0) == 0) return kEnter;
      if (prompt.rfind(" ROLL AGAIN <ENTER> ", 0) == 0) return kEnter;
      if (Row(22).find("To Pick Your Doubles =>") != std::string::npos) return kEnter;
      return "";
    };
    GatedKeys& keys = side == 1 && !door.Local ? callerKeys : keyboard.keys;
    keys.respond = respond;
  }

  // Gates.
  KeyGate Shows(int row, std::string_view text) {
    return [this, row, t = std::string(text)] { return Row(row).find(t) != std::string::npos; };
  }
  KeyGate Anywhere(std::string_view text) {
    return [this, t = std::string(text)] { return ScreenShows(t); };
  }

  bool ScreenShows(std::string_view text) const {
    for (int r = 1; r <= 24; ++r) {
      if (Row(r).find(text) != std::string::npos) return true;
    }
    return false;
  }
  uint8_t Char(int column, int row) const { return fake.video.Char(column, row); }
  uint8_t Attr(int column, int row) const { return fake.video.Attr(column, row); }
  std::string Row(int row, int first = 1, int last = 80) const {
    return fake.RowText(row, first, last);
  }
  // Player 2 is the sysop at the local keyboard.
  void SysopIsPlayer2() {
    game.Player2.Name = play.SysopName;
    game.Player2.IsComputer = false;
  }
  // Every slot empty.
  void ClearBoard() { game.Board.Clear(); }
  // The dice of the next turn roll (the two tumbling rolls before it come up 3 and 3).
  void NextRoll(int die1, int die2) {
    for (int face : {3, 3, 3, 3, die1, die2}) dice.faces.push_back(face);
  }
  // The dice of one pass of the roll for start (three tumbling rolls before it).
  void StartRoll(int die1, int die2) {
    for (int face : {3, 3, 3, 3, 3, 3, die1, die2}) dice.faces.push_back(face);
  }

 private:
  void CheckStop() {
    if (stopWhen && stopWhen()) door.Aborted = true;
  }
  void FeedCaller() {
    if (!Line().incoming.empty() || port.DataWaiting()) return;
    if (callerKeys.Ready()) Line().Type(callerKeys.TakeChunk());
  }
};

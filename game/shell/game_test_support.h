#pragma once
// A game of the shell on the fake platform, in a fresh current folder of its own (where the
// rankings file and "Board.Dat" are looked for): the door, locally or on COM1 of the simulated
// UART with an in-memory caller's line, the settings, the game state, the board screen and the
// context the shell hands down.
//
// Keys are scripted as a person would press them: each key (or key sequence) is pressed only
// when its moment has come, told by a gate such as "the screen shows this prompt" or "it is the
// sysop's turn", and never in the instant before the program looks for it, so that a discard
// of waiting keys does not swallow it.
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "config/config.h"
#include "door/ansi_emulation.h"
#include "door/door.h"
#include "game/engine/board_screen.h"
#include "game/engine/game_state.h"
#include "game/engine/play_test_support.h"
#include "game/shell/game_context.h"
#include "platform/fake_line.h"
#include "platform/fake_platform.h"

class InFreshFolder {
 public:
  InFreshFolder() {
    char pattern[] = "/tmp/tavdor_game_test.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    dir_ = pattern;
    char* old = ::getcwd(nullptr, 0);
    old_ = old;
    std::free(old);
    if (::chdir(dir_.c_str()) != 0) std::abort();
  }
  ~InFreshFolder() {
    if (::chdir(old_.c_str()) != 0) std::abort();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  InFreshFolder(const InFreshFolder&) = delete;
  InFreshFolder& operator=(const InFreshFolder&) = delete;

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_, old_;
};

using KeyGate = std::function<bool()>;

// Key sequences in order, each pressed once its gate opens and the program has looked once
// more; the bytes of one sequence come together.
class GatedKeys {
 public:
  void Press(std::string_view bytes, KeyGate gate = nullptr) {
    chunks_.push_back(Chunk{std::string(bytes), std::move(gate)});
  }
  bool Empty() const { return chunks_.empty(); }
  size_t Left() const { return chunks_.size(); }
  // The next sequence may be taken now.
  bool Ready() {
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
  bool Open() const {
    return !chunks_.empty() && (pos_ > 0 || !chunks_.front().gate || chunks_.front().gate());
  }
  uint8_t Take() {
    const uint8_t ch = static_cast<uint8_t>(chunks_.front().bytes[pos_++]);
    if (pos_ == chunks_.front().bytes.size()) {
      chunks_.pop_front();
      pos_ = 0;
    }
    return ch;
  }
  std::string TakeChunk() {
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
  };
  // The looks that find nothing before a key is there: a wait that ends reads away what is
  // waiting, and one that begins may discard it; a person's next key comes later than both.
  static constexpr int kLooksBefore = 2;
  std::deque<Chunk> chunks_;
  size_t pos_ = 0;
};

// The local keyboard of the sysop (and of the player in local mode).
class GatedKeyboard : public platform::Keyboard {
 public:
  GatedKeys keys;
  bool KeyPressed() override { return keys.Ready(); }
  // A read waits for a key; one whose gate is shut can never come, which ends the scenario.
  uint8_t ReadKey() override {
    if (!keys.Open()) throw platform::FakeKeyboard::Exhausted();
    return keys.Take();
  }
};

struct GameFixture : InFreshFolder {
  enum class Mode { kLocal, kRemote };

  platform::FakePlatform fake;
  GatedKeyboard keyboard;
  platform::Platform platform{fake.video,   fake.console, keyboard,       fake.clock,
                              fake.speaker, fake.random,  fake.idle,      fake.child,
                              fake.mouse,   fake.ports,   fake.exitChain, fake.system};
  platform::FakeSerial serial;
  SerialPort port{serial.hardware, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{platform, screen, port};
  GameState game;
  BoardScreen board{door, game};
  Config config;
  GameContext context{platform, door, config, game};
  GatedKeys callerKeys;

  explicit GameFixture(Mode mode = Mode::kLocal) {
    screen.Reset();
    door.BeginCall();
    door.TimeLimit = 60;
    door.Emulation = AnsiEmulation();
    fake.console.Window(1, 1, 80, 24);
    door.UserName = "John Doe";
    config.SysopName = "Jack Sysop";
    game.Player1.Name = "John Doe";
    game.Player1.Color = 10;
    game.Player2.Name = "COMPUTER";
    game.Player2.Color = 9;
    game.Player2.IsComputer = true;
    if (mode == Mode::kRemote) {
      door.Local = false;
      door.OpenPort(1);
      door.SetBaud(2400);
      Line().onPoll = [this] { FeedCaller(); };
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
    game.Player2.Name = config.SysopName;
    game.Player2.IsComputer = false;
  }

 private:
  void FeedCaller() {
    if (callerKeys.Empty() || !Line().incoming.empty() || port.DataWaiting()) return;
    if (callerKeys.Ready()) Line().Type(callerKeys.TakeChunk());
  }
};

// Key codes.
inline const std::string kEnter = "\r";
inline const std::string kAnsiRight = "\x1b[C", kAnsiLeft = "\x1b[D";
inline const std::string kPcRight("\0M", 2), kPcLeft("\0K", 2);
inline const std::string kF5("\0\x3f", 2);

#pragma once
// A game on a door on the fake platform, for the tests of the board screen, the key wait and
// the move selections: locally, or as a remote call on COM1 of the simulated UART with an
// in-memory caller's line.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/ansi_emulation.h"
#include "door/door.h"
#include "game/play/board_screen.h"
#include "game/rules/game_state.h"
#include "platform/fake_line.h"
#include "platform/fake_platform.h"

struct PlayFixture {
  enum class Mode { kLocal, kRemote };

  platform::FakePlatform fake;
  platform::FakeSerial serial;
  SerialPort port{serial.hardware, fake.exitChain};
  AnsiScreen screen{fake.console, fake.speaker, fake.clock};
  Door door{fake.platform, screen, port};
  GameState game;
  BoardScreen board{door, game};

  explicit PlayFixture(Mode mode = Mode::kLocal) {
    screen.Reset();
    door.BeginCall();
    door.TimeLimit = 60;
    door.Emulation = AnsiEmulation();
    fake.console.Window(1, 1, 80, 24);
    if (mode == Mode::kRemote) {
      door.Local = false;
      door.OpenPort(1);
      door.SetBaud(2400);
      Line().onPoll = [this] {
        FeedCaller();
        if (onPoll) onPoll();
      };
    } else {
      door.Local = true;
    }
    game.Player1.Name = "John Doe";
    game.Player1.Color = 10;
    game.Player2.Name = "COMPUTER";
    game.Player2.Color = 9;
    game.Player2.IsComputer = true;
  }

  platform::FakeLine& Line() { return serial.Line(1); }
  // The caller's bytes, there at the next poll of the line, all at once.
  void CallerTypes(std::string_view bytes) { Line().Type(bytes); }
  // The caller's keys one after another, as a person types them: each arrives once the door
  // has read everything before it.
  void CallerKeys(std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) callerKeys_.emplace_back(k);
  }
  // A key at the local keyboard, with moments after it in which no key is pressed, so that
  // the keys after it are neither taken as the rest of its sequence nor read away with the
  // keys left waiting when the wait ends.
  void LocalKey(std::string_view key) {
    fake.keyboard.Type(key);
    fake.keyboard.Gap();
    fake.keyboard.Gap();
  }
  // Runs on every poll of the line, after the caller's next key has been fed.
  std::function<void()> onPoll;

  // Every slot empty.
  void ClearBoard() {
    for (int slot = -10; slot <= 36; ++slot) game.Board[slot] = 0;
  }

  uint8_t Char(int column, int row) const { return fake.video.Char(column, row); }
  uint8_t Attr(int column, int row) const { return fake.video.Attr(column, row); }
  std::string Row(int row, int first = 1, int last = 80) const {
    return fake.RowText(row, first, last);
  }

 private:
  void FeedCaller() {
    if (callerKeys_.empty() || !Line().incoming.empty() || port.DataWaiting()) return;
    Line().Type(callerKeys_.front());
    callerKeys_.pop_front();
  }
  std::deque<std::string> callerKeys_;
};

// A PC text attribute: foreground 0-15 on background 0-7.
constexpr uint8_t Attr(int foreground, int background = 0) {
  return static_cast<uint8_t>(background << 4 | foreground);
}

// A screen built from what the board should show, to compare cell by cell with video memory.
class ExpectedScreen {
 public:
  struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0;
  };
  void Put(int column, int row, std::string_view text, uint8_t attr) {
    for (char c : text) {
      cells_[(row - 1) * 80 + column - 1] = Cell{static_cast<uint8_t>(c), attr};
      ++column;
    }
  }
  void PutCode(int column, int row, uint8_t code, uint8_t attr, int times = 1) {
    for (int i = 0; i < times; ++i)
      Put(column + i, row, std::string(1, static_cast<char>(code)), attr);
  }
  const Cell& At(int column, int row) const { return cells_[(row - 1) * 80 + column - 1]; }

 private:
  std::array<Cell, 80 * 25> cells_{};
};

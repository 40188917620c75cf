#pragma once
// The local ANSI interpreter: renders on the local console every byte the door writes to the
// caller, so that the sysop sees what the caller sees. A small subset of ANSI is understood;
// anything else is shown as literal text.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/text_console.h"

class AnsiScreen {
 public:
  AnsiScreen(platform::TextConsole& console, platform::Speaker& speaker, platform::Clock& clock);

  void Reset();
  void PutChar(uint8_t ch);

  // The sequence collected so far (ESC first), empty outside a sequence.
  std::string_view Pending() const {
    return {reinterpret_cast<const char*>(pending_.data()), static_cast<size_t>(pendingLength_)};
  }

 private:
  // Longest sequence kept; one more character shows it as text.
  static constexpr int kMaxPending = 50;

  void EmitChar(uint8_t ch);
  void EmitText(std::string_view text);
  void EmitPending();
  void ClearPending() { pendingLength_ = paramStart_ = 0; }
  int NextParam(uint8_t finalLetter);
  void Execute(uint8_t finalLetter);

  void CursorUp(uint8_t finalLetter);
  void CursorDown(uint8_t finalLetter);
  void CursorRight(uint8_t finalLetter);
  void CursorLeft(uint8_t finalLetter);
  void CursorPosition(uint8_t finalLetter);
  void EraseInDisplay(uint8_t finalLetter);
  void EraseInLine(uint8_t finalLetter);
  void Rendition(uint8_t finalLetter);
  void SaveCursor(uint8_t finalLetter);
  void RestoreCursor(uint8_t finalLetter);
  void ResetRendition();
  void Tab();
  void ClearRows(int first, int last);

  using Command = void (AnsiScreen::*)(uint8_t finalLetter);
  struct CommandEntry {
    uint8_t letter;
    Command run;
  };
  static const CommandEntry kCommands[];

  platform::TextConsole& console_;
  platform::Speaker& speaker_;
  platform::Clock& clock_;

  // The pending sequence; parameters already taken lie between index 2 and paramStart_ and
  // count as deleted.
  std::array<uint8_t, kMaxPending + 1> pending_{};
  int pendingLength_ = 0;
  int paramStart_ = 0;
  int savedRow_ = -1, savedColumn_ = -1;
  int foreground_ = 7, background_ = 0;
  bool attrChanged_ = false;
  bool bold_ = false, blink_ = false, reverse_ = false;
};

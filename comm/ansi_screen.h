#pragma once
// The local ANSI interpreter: renders on the local console every byte the door writes to the
// caller, so that the sysop sees what the caller sees. A small subset of ANSI is understood;
// anything else is shown as literal text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/text_console.h"

class AnsiScreen {
 public:
  AnsiScreen(platform::TextConsole& console, platform::Speaker& speaker, platform::Clock& clock);

  void Reset();
  void PutChar(uint8_t ch);

 private:
  void EmitChar(uint8_t ch);
  void EmitText(std::string_view text);
  int NextParam(uint8_t finalLetter);
  void Execute(uint8_t finalLetter);

  platform::TextConsole& console_;
  platform::Speaker& speaker_;
  platform::Clock& clock_;

  std::string pending_;
  int savedRow_ = -1, savedColumn_ = -1;
  int foreground_ = 7, background_ = 0;
  bool attrChanged_ = false;
  bool bold_ = false, blink_ = false, reverse_ = false;
};

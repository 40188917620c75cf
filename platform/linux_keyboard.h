#pragma once
// The local keyboard: the sysop's terminal in raw mode, its key sequences decoded into PC
// keys. Headless, no key is ever pressed.
#include "platform/keyboard.h"
#include "platform/linux_terminal.h"
#include "platform/linux_waits.h"

namespace platform {

class LinuxKeyboard : public Keyboard {
 public:
  LinuxKeyboard(LinuxTerminal& terminal, LinuxWaits& waits) : terminal_(terminal), waits_(waits) {}
  bool KeyPressed() override;
  // Sends pending output, then idles until a key comes.
  uint8_t ReadKey() override;

 private:
  LinuxTerminal& terminal_;
  LinuxWaits& waits_;
};

}  // namespace platform

/*
 * Both methods work on the terminal's key queue: polling refills it, and a blocking read steps the
 * waits until it holds a key.
 */
#include "platform/linux_keyboard.h"

namespace platform {

bool LinuxKeyboard::KeyPressed() {
  terminal_.ReadInput();
  return !terminal_.Keys().empty();
}

uint8_t LinuxKeyboard::ReadKey() {
  waits_.FlushAll();
  while (!KeyPressed()) waits_.Step();
  const uint8_t key = terminal_.Keys().front();
  terminal_.Keys().pop_front();
  return key;
}

}  // namespace platform

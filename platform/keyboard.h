#pragma once
// The local keyboard as the PC BIOS delivers it: one character per read; an extended key
// (function or cursor key) reads as 0 followed by its scan code.
#include <cstdint>

namespace platform {

namespace scan {
inline constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40,
                         kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
inline constexpr uint8_t kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                         kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51, kInsert = 0x52,
                         kDelete = 0x53;
}  // namespace scan

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool KeyPressed() = 0;
  // Waits for a key when none is pressed.
  virtual uint8_t ReadKey() = 0;
};

}  // namespace platform

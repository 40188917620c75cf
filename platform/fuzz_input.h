#pragma once
// Support for the fuzz targets: the fuzzer's bytes taken as small numbers and runs of bytes, a
// check that stops the run when something that must hold does not, and the text console's
// invariants (cursor and window on the screen) that every target drawing on it checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/text_console.h"
#include "platform/video_memory.h"

namespace platform {

// Ends the run as a finding, saying which check failed; the fuzzer keeps the input that led
// here.
inline void FuzzCheck(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "check failed at %s:%d\n", file, line);
  __builtin_trap();
}

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Empty() const { return pos_ >= size_; }
  size_t Left() const { return size_ - pos_; }
  // The next byte, 0 once the input has run out.
  uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }
  // A value from 0 to n - 1.
  int Below(int n) { return n <= 1 ? 0 : Byte() % n; }
  // A run of bytes whose length (1 to max) the input gives first.
  std::string Run(size_t max) {
    const size_t n = 1 + Byte() % max;
    return Take(n);
  }
  // Up to n bytes as they stand.
  std::string Take(size_t n) {
    if (n > Left()) n = Left();
    std::string bytes(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return bytes;
  }
  std::string Rest() { return Take(Left()); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The window lies on the screen and the cursor inside the window.
inline bool ConsoleInBounds(const TextConsole& console) {
  return console.WindowLeft() >= 1 && console.WindowLeft() <= console.WindowRight() &&
         console.WindowRight() <= kScreenColumns && console.WindowTop() >= 1 &&
         console.WindowTop() <= console.WindowBottom() && console.WindowBottom() <= kScreenRows &&
         console.CursorColumn() >= console.WindowLeft() &&
         console.CursorColumn() <= console.WindowRight() &&
         console.CursorRow() >= console.WindowTop() &&
         console.CursorRow() <= console.WindowBottom();
}

}  // namespace platform

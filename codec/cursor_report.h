#pragma once
// Finds a terminal's cursor position report, ESC "[" row ";" column "R", in the bytes from the
// caller's line, passing over whatever else comes (keys, a broken report). The state is a few
// numbers, so any input keeps it bounded.
#include <cstdint>

class CursorReport {
 public:
  // One byte from the line; true when it completes a report.
  bool Feed(uint8_t byte);
  int Row() const { return row_; }
  int Column() const { return column_; }

 private:
  enum class State { kSearching, kEscape, kRow, kColumn };
  void Restart() { state_ = State::kSearching; }
  State state_ = State::kSearching;
  int row_ = 0;
  int column_ = 0;
  int digits_ = 0;
};

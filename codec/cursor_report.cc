/*
 * Runs a small state machine over the line's bytes, one per call, so a report may arrive in
 * pieces; an ESC starts it over from any state.
 */
#include "codec/cursor_report.h"

namespace {

constexpr uint8_t kEsc = 27;
// A screen's rows and columns have at most four digits; more is no report.
constexpr int kMaxDigits = 4;

}  // namespace

bool CursorReport::Feed(uint8_t byte) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    return false;
  }
  const bool digit = byte >= '0' && byte <= '9';
  switch (state_) {
    case State::kSearching:
      return false;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kRow;
        row_ = column_ = digits_ = 0;
      } else {
        Restart();
      }
      return false;
    case State::kRow:
      if (digit && digits_ < kMaxDigits) {
        row_ = row_ * 10 + (byte - '0');
        ++digits_;
      } else if (byte == ';' && digits_ > 0) {
        state_ = State::kColumn;
        digits_ = 0;
      } else {
        Restart();
      }
      return false;
    case State::kColumn:
      if (digit && digits_ < kMaxDigits) {
        column_ = column_ * 10 + (byte - '0');
        ++digits_;
        return false;
      }
      // Restart changes only the state: digits_ still counts the column's digits for the test
      // below, and both numbers stay readable until the next ESC [ clears them.
      Restart();
      return byte == 'R' && digits_ > 0;
  }
  return false;
}

/*
 * Turns the terminal's cell reports into a state that callers poll. The constructor registers a
 * callback that feeds the tracker, and the queries call ReadInput first, so that reports already
 * waiting are counted.
 */
#include "platform/linux_mouse.h"

#include <algorithm>

namespace platform {

void MouseTracker::Reset() {
  x = (kMaxX + 1) / 2;
  y = (kMaxY + 1) / 2;
  buttons = 0;
  presses_[0] = presses_[1] = 0;
}

void MouseTracker::SetPosition(int px, int py) {
  x = std::clamp(px, 0, kMaxX);
  y = std::clamp(py, 0, kMaxY);
}

void MouseTracker::Report(const MouseReport& report) {
  if (report.wheel) return;
  // Cells count from 1: column 80 gives (80 - 1) * 8 = 632, the cell's left edge.
  x = (std::clamp(report.column, 1, kScreenColumns) - 1) * 8;
  y = (std::clamp(report.row, 1, kScreenRows) - 1) * 8;
  if (report.motion) return;
  const int bit = report.button == 0 ? 1 : report.button == 2 ? 2 : 0;
  if (report.pressed) {
    if (bit == 0) return;
    buttons |= bit;
    ++presses_[bit == 1 ? 0 : 1];
  } else {
    buttons &= report.button == 3 ? 0 : ~bit;  // the X10 form does not say which button rose
  }
}

int MouseTracker::TakePresses(int button) {
  if (button < 0 || button > 1) return 0;
  const int n = presses_[button];
  presses_[button] = 0;
  return n;
}

LinuxMouse::LinuxMouse(LinuxTerminal& terminal) : terminal_(terminal) {
  state_.Reset();
  // The callback keeps this object's address, so the mouse must stay in place while the terminal
  // can still report.
  terminal_.OnMouse([this](const MouseReport& report) { state_.Report(report); });
}

int LinuxMouse::Reset() {
  // Waiting reports are read before the state is cleared, or they would count after the reset.
  terminal_.ReadInput();
  state_.Reset();
  visible_ = false;
  return terminal_.MouseWanted() && !terminal_.Headless() ? -1 : 0;
}

void LinuxMouse::GetState(int& x, int& y, int& buttons) {
  terminal_.ReadInput();
  x = state_.x;
  y = state_.y;
  buttons = state_.buttons;
}

int LinuxMouse::PressCount(int button) {
  terminal_.ReadInput();
  return state_.TakePresses(button);
}

}  // namespace platform

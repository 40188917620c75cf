#pragma once
// The mouse driver on xterm mouse reporting: the terminal reports presses and releases on
// text cells; positions are kept in the driver's eighths of a cell (0-639 across, 0-199 down).
// Without reporting (not asked for, or headless) the reset finds no mouse and every report
// is ignored. The terminal draws its own pointer, so showing and hiding only keep the flag.
#include "codec/key_decoder.h"
#include "platform/linux_terminal.h"
#include "platform/mouse.h"

namespace platform {

// The driver's state, fed with the terminal's reports; pure, so tests drive it directly.
class MouseTracker {
 public:
  static constexpr int kMaxX = kScreenColumns * 8 - 1;
  static constexpr int kMaxY = kScreenRows * 8 - 1;

  void Reset();
  // A report on a cell outside the screen is taken at the nearest cell.
  void Report(const MouseReport& report);
  void SetPosition(int x, int y);
  int x = (kMaxX + 1) / 2, y = (kMaxY + 1) / 2;  // the centre, as after a reset
  int buttons = 0;  // bit 0 left, bit 1 right
  // Press count of button 0 (left) or 1 (right), reset by the read.
  int TakePresses(int button);

 private:
  int presses_[2] = {0, 0};
};

class LinuxMouse : public MouseDriver {
 public:
  explicit LinuxMouse(LinuxTerminal& terminal);
  int Reset() override;
  void ShowPointer() override { visible_ = true; }
  void HidePointer() override { visible_ = false; }
  void GetState(int& x, int& y, int& buttons) override;
  void SetPosition(int x, int y) override { state_.SetPosition(x, y); }
  int PressCount(int button) override;

 private:
  LinuxTerminal& terminal_;
  MouseTracker state_;
  bool visible_ = false;
};

}  // namespace platform

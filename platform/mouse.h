#pragma once
// The mouse driver's functions 0 to 5: positions in virtual units of eight per text cell
// (column c spans 8(c-1) .. 8c-1), press counters that reset when they are read.
namespace platform {

class MouseDriver {
 public:
  virtual ~MouseDriver() = default;
  virtual int Reset() = 0;  // function 0: non-zero when a mouse is there
  virtual void ShowPointer() = 0;  // function 1
  virtual void HidePointer() = 0;  // function 2
  virtual void GetState(int& x, int& y, int& buttons) = 0;  // function 3: buttons bit 0 left, 1 right
  virtual void SetPosition(int x, int y) = 0;  // function 4
  virtual int PressCount(int button) = 0;  // function 5: button 0 left, 1 right; resets the count
};

}  // namespace platform

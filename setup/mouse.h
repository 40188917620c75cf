#pragma once
// The setup program's view of the mouse driver: whether a driver is there, whether the pointer
// is shown, and the driver's functions 1 to 5. Without a driver every operation is inert, so
// the program runs on the keyboard alone.
#include "platform/mouse.h"

// A text cell, columns and rows from 1.
struct Cell {
  int column = 0;
  int row = 0;
};

// The cell under a pointer position given in the driver's eighths of a cell.
Cell CellOf(int x, int y);

struct MouseState {
  int x = 0;
  int y = 0;
  int buttons = 0;  // 0 none, 1 left, 2 right, 3 both
};

class Mouse {
 public:
  explicit Mouse(platform::MouseDriver& driver) : driver_(driver) {}

  // Detects the driver with its reset function and clears the visible flag.
  void Start();

  bool Present = false;
  bool Visible() const { return visible_; }

  void Show();
  void Hide();
  MouseState State();
  void MoveTo(int column, int row);
  // Button 0 left, 1 right: pressed since the last query for that button.
  bool Pressed(int button);

 private:
  platform::MouseDriver& driver_;
  bool visible_ = false;
};

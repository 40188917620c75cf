/*
 * Remembers whether the pointer is shown, so that repeated Show or Hide calls reach the driver
 * once, and leaves the driver alone after Start has found none.
 */
#include "setup/mouse.h"

// Positions 0 to 7 give cell 1; division truncates toward zero, so -7 to -1 do too.
Cell CellOf(int x, int y) { return Cell{x / 8 + 1, y / 8 + 1}; }

void Mouse::Start() {
  Present = driver_.Reset() != 0;
  visible_ = false;
}

void Mouse::Show() {
  if (!Present) return;
  if (!visible_) driver_.ShowPointer();
  visible_ = true;
}

void Mouse::Hide() {
  if (!Present) return;
  if (visible_) driver_.HidePointer();
  visible_ = false;
}

MouseState Mouse::State() {
  MouseState state;
  if (Present) driver_.GetState(state.x, state.y, state.buttons);
  return state;
}

void Mouse::MoveTo(int column, int row) {
  if (Present) driver_.SetPosition(column * 8 - 1, row * 8 - 1);
}

bool Mouse::Pressed(int button) {
  if (!Present) return false;
  return driver_.PressCount(button) != 0;
}

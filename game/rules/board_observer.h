#pragma once
// The stack steps of a completed move, reported as they happen so that a screen can show each
// one. The rules call it; they never draw.
#include <cstdint>

class BoardObserver {
 public:
  virtual ~BoardObserver() = default;
  // A pip was taken off the slot, which held sizeBefore pips (of either sign) before.
  virtual void PipRemoved(int16_t slot, int sizeBefore) = 0;
  // A pip in the colour was put on the slot, which now holds sizeAfter pips.
  virtual void PipAdded(int16_t slot, int sizeAfter, uint8_t colour) = 0;
  // A lone pip was hit and sent to this bar (Bar1 or Bar2); its point is now empty.
  virtual void PipHit(int16_t bar) = 0;
  // The die (1 or 2) was used up.
  virtual void DieUsed(int die) = 0;
};

/*
 * Reads and writes length-prefixed texts inside the record's byte array, cutting both to the
 * field's capacity.
 */
#include "door/emulation_record.h"

#include <algorithm>

std::string EmulationRecord::Text(int offset, int capacity) const {
  const int length = std::min<int>(bytes[offset], capacity);
  return std::string(reinterpret_cast<const char*>(&bytes[offset + 1]), length);
}

void EmulationRecord::SetText(Field field, const std::string& text) {
  const int length = std::min<int>(static_cast<int>(text.size()), field.capacity);
  bytes[field.offset] = static_cast<uint8_t>(length);
  for (int i = 0; i < field.capacity; ++i) {
    // Bytes past the new text become zero, so nothing of a longer earlier one remains.
    bytes[field.offset + 1 + i] = i < length ? static_cast<uint8_t>(text[i]) : 0;
  }
}

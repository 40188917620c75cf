// Writes the shipped emulation file: make_emulation OUTPUT
#include <cstdio>
#include <fstream>

#include "door/ansi_emulation.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_emulation OUTPUT\n");
    return 2;
  }
  const EmulationRecord record = AnsiEmulation();
  // Truncation leaves no tail of a longer old file.
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(record.bytes.data()), EmulationRecord::kSize);
  // A failed open shows up here too: the write then does nothing and 1 is returned.
  return out ? 0 : 1;
}

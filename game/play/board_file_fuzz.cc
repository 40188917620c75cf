// The starting-position file's reader on any bytes: it must never read or write outside the
// board, and it stores only into slots -10 to 36.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/play/board_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BoardCounts board;
  ReadBoardFile(std::string_view(reinterpret_cast<const char*>(data), size), board);
  // Reading the same text again gives the same board: nothing depends on leftover state.
  BoardCounts again;
  ReadBoardFile(std::string_view(reinterpret_cast<const char*>(data), size), again);
  if (!(board == again)) __builtin_trap();
  return 0;
}

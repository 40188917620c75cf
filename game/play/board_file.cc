#include "game/play/board_file.h"

#include <string>

#include "platform/files.h"
#include "platform/text_file.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

void ReadBoardFile(std::string_view text, BoardCounts& board) {
  // The reader sees the text up to its end-of-file mark and without the blanks after the last
  // number, so that its end means no number is left: a trailing blank line names no slot.
  const size_t mark = text.find('\x1a');
  if (mark != std::string_view::npos) text = text.substr(0, mark);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  platform::TextReader reader{std::string(text)};
  while (!reader.Eof()) {
    // The slot is read in full, so that a number beyond the board is never folded onto it.
    const int32_t slot = reader.ReadLongint();
    if (reader.Eof()) break;  // a slot without its count, or a bad number
    const int16_t count = reader.ReadInteger();
    if (reader.Failed()) break;
    if (board.Holds(slot)) board[slot] = count;
    reader.SkipLine();
  }
}

void SetUpBoard(GameState& game, platform::RandomSource& random) {
  random.Reseed();
  if (game.Variant == kAceyDeucey || !platform::FileExists(kBoardFileName)) {
    StartingPosition(game.Variant, game.Board);
    return;
  }
  game.Board.Clear();
  std::string content;
  if (platform::ReadWholeFile(platform::NativePath(kBoardFileName), content)) {
    ReadBoardFile(content, game.Board);
  }
}

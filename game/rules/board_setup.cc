#include "game/rules/board_setup.h"

#include <cmath>
#include <string>

#include "platform/files.h"
#include "platform/text_file.h"

uint8_t RollDie(platform::RandomSource& random) {
  const double r = random.Next();
  return static_cast<uint8_t>(1 + static_cast<int>(std::floor(5.0 * r + 0.5)));
}

namespace {

void StandardPosition(BoardCounts& board) {
  board[1] = 2;
  board[12] = 5;
  board[17] = 3;
  board[19] = 5;
  board[24] = -2;
  board[13] = -5;
  board[8] = -3;
  board[6] = -5;
}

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

void StartingPosition(uint8_t variant, BoardCounts& board) {
  board.Clear();
  if (variant == kAceyDeucey) {
    board[Start1] = kPipsPerSide;
    board[Start2] = -kPipsPerSide;
  } else {
    StandardPosition(board);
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

#pragma once
// A backgammon game's starting position from "Board.Dat" in the current directory, when there
// is one; the built-in positions are the rules' (game/rules/board_setup.h).
#include <string_view>

#include "game/rules/board_setup.h"
#include "game/rules/game_state.h"
#include "platform/random_source.h"

inline constexpr const char* kBoardFileName = "Board.Dat";

// Reseeds the generator and sets up the board for the game's Variant, from "Board.Dat" in the
// current directory when a backgammon game finds one.
void SetUpBoard(GameState& game, platform::RandomSource& random);

// Fills an emptied board from the text of a starting-position file: pairs of slot and count,
// the rest of the line after each pair skipped. A slot outside the board skips its line; a
// number that can't be read ends the reading with what was read before kept.
void ReadBoardFile(std::string_view text, BoardCounts& board);

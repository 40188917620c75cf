#pragma once
// The dice and the starting position of a game: the standard backgammon position or the one in
// "Board.Dat", and acey-deucey's fifteen pips per side at START.
#include <cstdint>
#include <string_view>

#include "game/rules/game_state.h"
#include "platform/random_source.h"

inline constexpr const char* kBoardFileName = "Board.Dat";

// One die: 1 + round(5 r), halves up, so faces 1 and 6 come up half as often as 2 to 5.
uint8_t RollDie(platform::RandomSource& random);

// Reseeds the generator and sets up the board for the game's Variant, from "Board.Dat" in the
// current directory when a backgammon game finds one.
void SetUpBoard(GameState& game, platform::RandomSource& random);
// The built-in starting position of the variant on an emptied board.
void StartingPosition(uint8_t variant, BoardCounts& board);

// Fills an emptied board from the text of a starting-position file: pairs of slot and count,
// the rest of the line after each pair skipped. A slot outside the board skips its line; a
// number that can't be read ends the reading with what was read before kept.
void ReadBoardFile(std::string_view text, BoardCounts& board);

#pragma once
// The move rules of both variants, for the side in SideToMove: which pips may move with the
// dice that remain, where a move goes, which die it uses up, and the two stack steps that
// complete it (a pip off its source, a pip onto its target with a hit of a lone opposing pip).
//
// Sources are handed in the form the rules take: a START slot replaced by the side's entry
// origin (0 for player 1, 25 for player 2), a bar entry as the origin itself.
#include <cstdint>

#include "game/rules/board_observer.h"
#include "game/rules/game_state.h"

// A START slot replaced by its side's entry origin; every other slot unchanged.
int16_t RulesSource(int16_t slot);

// The slot lies in the side's home board and the side has no pip outside it.
bool AllHome(const GameState& game, int16_t slot);
// The side has a pip farther from home than the slot (on the bar included, at START not).
bool PipBehind(const GameState& game, int16_t slot);
// A pip of the side standing on the slot could move with Die1 or Die2 (the slot's own count is
// not looked at).
bool CanMoveFrom(const GameState& game, int16_t slot);

// Puts the destination of a move from the source with the die in DieChoice into the side's
// cursor, or kNoDestination. A bear-off destination may lie beyond the home.
void ChooseDestination(GameState& game, int16_t source);
// How many of the side's slots could still move with the other die after die (1 or 2) is
// played from the source; -1 when that die can't move from there. Leaves the game unchanged.
int MovesLeftAfter(const GameState& game, int16_t source, int die);

// Clears the die a completed move from source to target (clamped to 0..25) has used.
void UseDie(GameState& game, int16_t source, int16_t target, BoardObserver* observer = nullptr);
void RemovePip(GameState& game, int16_t source, BoardObserver* observer = nullptr);
void AddPip(GameState& game, uint8_t colour, int16_t target, BoardObserver* observer = nullptr);

// The side has pips on its bar and every entry point is blocked.
bool NoEntryPossible(const GameState& game);
// A side has borne off all its pips.
bool GameWon(const GameState& game);

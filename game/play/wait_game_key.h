#pragma once
// The key wait of every game prompt: one key out of an allowed set, from the caller's line or
// from the local keyboard (local mode, or the sysop's own turn as player 2). Arrow keys of
// ANSI terminals, of the PC keyboard and of the numeric keypad come back as K (left) and M
// (right); the sysop's function keys are served during a caller's wait; an idle caller is
// warned at the fourth minute change and put out at the fifth.
#include <cstdint>

#include "door/door.h"
#include "game/rules/game_state.h"

// The keys WaitGameKey hands back for one step to the left and to the right.
inline constexpr uint8_t kKeyLeft = 'K';
inline constexpr uint8_t kKeyRight = 'M';
inline constexpr uint8_t kKeyEnter = 13;
inline constexpr uint8_t kKeyEsc = 27;
inline constexpr uint8_t kKeySpace = 32;

// What a prompt takes: arrows (the colour choice, the doubles, the move selection), where a
// key sequence gives K or M, or letters (the turn menu), where a key sequence is read whole
// and gives no key, so that neither an arrow nor a function key is taken as a menu letter.
enum class GamePrompt { kArrows, kLetters };

// Returns when a key of the set has been read, or when the call is over (Door.Aborted set or
// Door.Online false); the key is then whatever was read last, possibly 0.
uint8_t WaitGameKey(Door& door, const GameState& game, const KeySet& allowed,
                    GamePrompt prompt = GamePrompt::kArrows);

// The key of a finished key sequence (the byte after ESC or 0, past any "[" bytes): the cursor
// letters of ANSI terminals and the scan codes of the PC's up and down keys become K or M,
// anything else stays as it is.
uint8_t SequenceKey(uint8_t last);
// The numeric keypad's arrows: 2 and 6 become M, 4 and 8 become K.
uint8_t KeypadKey(uint8_t key);

#pragma once
// The state of one game of backgammon or acey-deucey: the board, the dice, the side to move,
// the game's flags and the two players. Plain data: the game program owns one and hands it to
// the rules and the screens; a test builds a fresh one.
#include <array>
#include <cstdint>
#include <string>

class RemoteKeys;

// The named slots of the board. Slots -10 to -3 and 28 to 36 never hold pips: they let a rule
// read the slot a die would reach up to six slots beyond either home without a range check.
inline constexpr int16_t Start1 = -2;  // player 1's pips not yet brought on (acey-deucey)
inline constexpr int16_t Bar1 = -1;
inline constexpr int16_t Home2 = 0;   // player 2 bears off here; player 1 enters from here
inline constexpr int16_t Home1 = 25;  // player 1 bears off here; player 2 enters from here
inline constexpr int16_t Bar2 = 26;
inline constexpr int16_t Start2 = 27;

inline constexpr int16_t kFirstSlot = -10;
inline constexpr int16_t kLastSlot = 36;
inline constexpr int kSlotCount = kLastSlot - kFirstSlot + 1;

// A cursor holding this offers no destination.
inline constexpr int16_t kNoDestination = -10;

inline constexpr uint8_t kBackgammon = 0;
inline constexpr uint8_t kAceyDeucey = 1;

inline constexpr int kPipsPerSide = 15;

// One signed count per slot: positive for player 1's pips, negative for player 2's.
class BoardCounts {
 public:
  constexpr int16_t& operator[](int slot) { return counts_[slot - kFirstSlot]; }
  constexpr int16_t operator[](int slot) const { return counts_[slot - kFirstSlot]; }
  constexpr bool Holds(int slot) const { return slot >= kFirstSlot && slot <= kLastSlot; }
  constexpr void Clear() { counts_.fill(0); }
  bool operator==(const BoardCounts&) const = default;

 private:
  std::array<int16_t, kSlotCount> counts_{};
};

struct PlayerRecord {
  std::string Name;    // at most 25 characters
  uint8_t Color = 0;   // foreground colour of the player's pips and name
  int16_t Cursor = 0;  // the selection cursor's slot, or a destination being offered
  bool IsComputer = false;
};

inline constexpr size_t kPlayerNameLength = 25;

struct GameState {
  BoardCounts Board;
  int16_t SideToMove = 1;  // +1 player 1 (the caller), -1 player 2
  uint8_t Variant = kBackgammon;
  uint8_t Die1 = 0;  // 0 marks a used die
  uint8_t Die2 = 0;
  uint8_t DieChoice = 1;       // the die the offered destination is computed with
  bool DoublesActive = false;  // a completed move uses no die up
  bool EnteringFromBar = false;
  bool GameOver = false;
  bool LeaveGame = false;
  bool FirstRollPending = false;
  PlayerRecord Player1;
  PlayerRecord Player2{"COMPUTER", 0, 0, true};
  // Player 2 is a caller on another node: where their keys come from (else null).
  RemoteKeys* Player2Keys = nullptr;
  // Who quit the game from the turn menu: 1 or -1, 0 when nobody did.
  int16_t ResignedBy = 0;

  // The record and the cursor of the side in SideToMove.
  PlayerRecord& Mover() { return SideToMove == 1 ? Player1 : Player2; }
  const PlayerRecord& Mover() const { return SideToMove == 1 ? Player1 : Player2; }
  int16_t& SideCursor() { return Mover().Cursor; }
};

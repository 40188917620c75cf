/*
 * Plays whole games between two computer players and folds what happens into one checksum. Driver
 * keeps a single GameState and Checksum for the run; PlayGame gives side 1 and then side -1 a turn
 * until a side has won or the limit is reached, and Turn rolls, asks for a move, carries it out
 * and records it. DecideComputerMove is called just for side -1, so side 1's choice is made on a
 * mirrored copy, whose dice, flags and cursor are then brought back.
 */
#include "game/rules/self_play.h"

#include "game/rules/board_setup.h"
#include "game/rules/computer_player.h"
#include "game/rules/move_rules.h"

namespace {

int16_t MirrorSlot(int16_t slot) {
  return slot == kNoDestination ? kNoDestination : static_cast<int16_t>(25 - slot);
}

// The game seen from the other side: player 1's pips become player 2's, slot x becomes
// 25 - x (so START, bar and home trade places), and player 1's cursor becomes player 2's.
void MirrorInto(const GameState& game, GameState& mirror) {
  mirror.Board.Clear();
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    if (mirror.Board.Holds(25 - slot))
      mirror.Board[25 - slot] = static_cast<int16_t>(-game.Board[slot]);
  }
  mirror.SideToMove = -1;
  mirror.Variant = game.Variant;
  mirror.Die1 = game.Die1;
  mirror.Die2 = game.Die2;
  mirror.DieChoice = game.DieChoice;
  mirror.DoublesActive = game.DoublesActive;
  mirror.EnteringFromBar = game.EnteringFromBar;
  mirror.Player2.Cursor = MirrorSlot(game.Player1.Cursor);
}

// Brings back the dice, flags and cursor but not the board: the chosen move is carried out later
// on the real game, by Turn.
void TakeBack(const GameState& mirror, GameState& game) {
  game.Die1 = mirror.Die1;
  game.Die2 = mirror.Die2;
  game.DieChoice = mirror.DieChoice;
  game.DoublesActive = mirror.DoublesActive;
  game.EnteringFromBar = mirror.EnteringFromBar;
  game.Player1.Cursor = MirrorSlot(mirror.Player2.Cursor);
}

class Checksum {
 public:
  // FNV-1a over the value's eight bytes, low byte first, so the machine's byte order plays no
  // part. The order of the Add calls does count.
  void Add(int64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= static_cast<uint8_t>(value >> (8 * i));
      hash_ *= 1099511628211ull;
    }
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

class Driver {
 public:
  Driver(platform::RandomSource& random, BoardObserver* observer)
      : random_(random), observer_(observer) {}

  void PlayGame(uint8_t variant, SelfPlayResult& result) {
    GameState& g = game_;
    g.Variant = variant;
    g.GameOver = false;
    g.LeaveGame = false;
    random_.Reseed();
    StartingPosition(variant, g.Board);
    // When player 2 wins the start, the pair still opens with player 1's turn, which then passes
    // without rolling. With dice 2 and 5, turnOver is true, FirstRollPending stays set, and player
    // 2 plays the 2-5.
    bool turnOver = RollForStart();
    int pairs = 0;
    for (;;) {
      if (++pairs > kSelfPlayTurnLimit) {
        ++result.unfinished;
        break;
      }
      g.SideToMove = 1;
      Turn(turnOver, result);
      turnOver = false;
      if (!g.GameOver) {
        g.SideToMove = -1;
        Turn(turnOver, result);
      }
      g.GameOver = GameWon(g);
      if (g.GameOver) break;
    }
    if (g.Board[Home1] >= kPipsPerSide) ++result.wins1;
    if (g.Board[Home2] <= -kPipsPerSide) ++result.wins2;
    for (int slot = Start1; slot <= Start2; ++slot) sum_.Add(g.Board[slot]);
    result.lastBoard = g.Board;
    ++result.games;
  }

  uint64_t Signature() const { return sum_.Value(); }

 private:
  void RollBoth() {
    game_.Die1 = RollDie(random_);
    game_.Die2 = RollDie(random_);
  }

  // The first three rolls of each pass only tumble the dice; a tie is rolled again.
  bool RollForStart() {
    GameState& g = game_;
    g.SideToMove = 1;
    g.FirstRollPending = true;
    g.Die1 = g.Die2 = 3;
    while (g.Die1 == g.Die2) {
      for (int i = 0; i < 4; ++i) RollBoth();
    }
    g.SideToMove = g.Die2 > g.Die1 ? -1 : 1;
    return g.Die2 > g.Die1;
  }

  // The turn menu's roll: the first mover plays the starting dice.
  void Roll() {
    if (game_.FirstRollPending) {
      game_.FirstRollPending = false;
      return;
    }
    // Just the last of the three rolls counts, but the others draw from random_ too: dropping them
    // would change the dice that follow and so the checksum.
    for (int i = 0; i < 3; ++i) RollBoth();
  }

  void Turn(bool turnOver, SelfPlayResult& result) {
    GameState& g = game_;
    ++result.turns;
    if (NoEntryPossible(g)) {
      sum_.Add(-1);
      return;
    }
    bool rollPending = true;
    while (!g.GameOver && rollPending && !turnOver) {
      rollPending = false;
      Roll();
      g.DoublesActive = g.Die1 == g.Die2;
      bool aceyBonus = g.Variant == kAceyDeucey &&
                       ((g.Die1 == 1 && g.Die2 == 2) || (g.Die1 == 2 && g.Die2 == 1));
      int movesInRoll = g.DoublesActive ? 4 : 2;
      int moveNumber = 0;
      while (!g.GameOver && !turnOver && moveNumber < movesInRoll) {
        ++moveNumber;
        int16_t from = 0, to = 0;
        turnOver = !ComputerMoveForSide(g, from, to, observer_);
        if (!turnOver) {
          RemovePip(g, from, observer_);
          AddPip(g, g.Mover().Color, to, observer_);
          g.SideCursor() = from;
          ++result.moves;
          // Side, from and to in one number: side 1 from 6 to 3 adds 1000 + 192 + 3 = 1195, side
          // -1 adds -805.
          sum_.Add(g.SideToMove * 1000 + from * 32 + to);
          sum_.Add(g.Die1 * 8 + g.Die2);
        } else {
          sum_.Add(0);
        }
        // Clearing the flag after the second move leaves movesInRoll at 4, so the third and fourth
        // moves of a double are still played.
        if (g.DoublesActive && moveNumber > 1) g.DoublesActive = false;
        g.GameOver = GameWon(g);
        // Once both moves of a 1-2 are made, the inner loop starts again with four moves of the
        // chosen double, and rollPending then brings a further roll. Clearing aceyBonus keeps the
        // double from earning the bonus again; the further roll works it out afresh.
        if (!turnOver && !g.GameOver && aceyBonus && moveNumber > 1) {
          aceyBonus = false;
          rollPending = true;
          g.DoublesActive = true;
          moveNumber = 0;
          movesInRoll = 4;
          ComputerDoublesForSide(g);
          sum_.Add(100 + g.Die1);
        }
      }
      if (turnOver) rollPending = false;
    }
  }

  platform::RandomSource& random_;
  BoardObserver* observer_;
  GameState game_;
  Checksum sum_;
};

}  // namespace

// For side 1 the mirror's slots are turned back before returning: a choice of 19 becomes 6, while
// kNoDestination stays as it is.
bool ComputerMoveForSide(GameState& game, int16_t& FromSlot, int16_t& ToSlot,
                         BoardObserver* observer) {
  if (game.SideToMove == -1) return DecideComputerMove(game, FromSlot, ToSlot, observer);
  GameState mirror;
  MirrorInto(game, mirror);
  const bool moved = DecideComputerMove(mirror, FromSlot, ToSlot, observer);
  TakeBack(mirror, game);
  FromSlot = MirrorSlot(FromSlot);
  ToSlot = MirrorSlot(ToSlot);
  return moved;
}

void ComputerDoublesForSide(GameState& game) {
  if (game.SideToMove == -1) {
    ChooseComputerDoubles(game);
    return;
  }
  GameState mirror;
  MirrorInto(game, mirror);
  ChooseComputerDoubles(mirror);
  TakeBack(mirror, game);
}

SelfPlayResult SelfPlay(int games, platform::RandomSource& random, BoardObserver* observer) {
  SelfPlayResult result;
  Driver driver(random, observer);
  for (int i = 0; i < games; ++i) {
    driver.PlayGame(i % 2 == 0 ? kBackgammon : kAceyDeucey, result);
  }
  result.checksum = driver.Signature();
  return result;
}

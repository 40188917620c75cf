#include "game/rules/self_play.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "game/rules/board_setup.h"
#include "platform/fake_platform.h"

namespace {

// The rules' signature: 200 games from the fixed seed. Any change to a rule, to the computer's
// weights or to the turn order changes it; a change meant to alter play updates it here and
// quotes the new value in its commit (build/game/rules/self_play prints it).
TEST(SelfPlay, SignatureOfTwoHundredSeededGames) {
  platform::FakeRandom random(1994);
  const SelfPlayResult r = SelfPlay(200, random);
  char signature[17];
  std::snprintf(signature, sizeof signature, "%016llx",
                static_cast<unsigned long long>(r.checksum));
  RecordProperty("signature", signature);
  std::printf("self-play signature %s (%d games, %ld moves)\n", signature, r.games, r.moves);
  EXPECT_STREQ(signature, "da5dbffd0290c977");
  EXPECT_EQ(r.games, 200);
  EXPECT_EQ(r.unfinished, 0);
  EXPECT_EQ(r.wins1, 104);
  EXPECT_EQ(r.wins2, 96);
  EXPECT_EQ(r.moves, 37917);
}

TEST(SelfPlay, TheSameSeedPlaysTheSameGamesAndAnotherOtherGames) {
  platform::FakeRandom a(7), b(7), c(8);
  const SelfPlayResult ra = SelfPlay(20, a), rb = SelfPlay(20, b), rc = SelfPlay(20, c);
  EXPECT_EQ(ra.checksum, rb.checksum);
  EXPECT_EQ(ra.moves, rb.moves);
  EXPECT_NE(ra.checksum, rc.checksum);
}

TEST(SelfPlay, EveryGameEndsWithOneSideHavingBorneOffAll) {
  platform::FakeRandom random(31);
  const SelfPlayResult r = SelfPlay(40, random);
  EXPECT_EQ(r.wins1 + r.wins2, 40);
  const BoardCounts& b = r.lastBoard;
  EXPECT_TRUE(b[Home1] == 15 || b[Home2] == -15);
  int pips1 = 0, pips2 = 0;
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    if (b[slot] > 0) pips1 += b[slot];
    if (b[slot] < 0) pips2 -= b[slot];
  }
  EXPECT_EQ(pips1, 15);
  EXPECT_EQ(pips2, 15);
}

// Follows the stack sizes from the starting position through every reported step; the sizes
// the steps report must agree with it, and it must end on the game's final board.
class StackFollower : public BoardObserver {
 public:
  explicit StackFollower(const BoardCounts& start) {
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot)
      size_[Index(slot)] = std::abs(start[slot]);
  }
  void PipRemoved(int16_t slot, int sizeBefore) override {
    EXPECT_EQ(size_[Index(slot)], sizeBefore) << slot;
    size_[Index(slot)] = sizeBefore - 1;
    ++steps;
  }
  void PipAdded(int16_t slot, int sizeAfter, uint8_t) override {
    if (hitPending_) {
      EXPECT_EQ(size_[Index(slot)], 1) << "a hit takes a lone pip, on " << slot;
      size_[Index(slot)] = 0;
      hitPending_ = false;
    }
    EXPECT_EQ(size_[Index(slot)] + 1, sizeAfter) << slot;
    size_[Index(slot)] = sizeAfter;
  }
  void PipHit(int16_t bar) override {
    EXPECT_TRUE(bar == Bar1 || bar == Bar2);
    ++size_[Index(bar)];
    hitPending_ = true;
    ++hits;
  }
  void DieUsed(int die) override {
    EXPECT_TRUE(die == 1 || die == 2);
    ++diceUsed;
  }
  int Size(int slot) const { return size_[Index(slot)]; }

  long steps = 0, hits = 0, diceUsed = 0;

 private:
  static int Index(int slot) { return slot - kFirstSlot; }
  int size_[kSlotCount] = {};
  bool hitPending_ = false;
};

TEST(SelfPlay, TheObserverSeesEveryStackStep) {
  BoardCounts start;
  StartingPosition(kBackgammon, start);
  StackFollower follower(start);
  platform::FakeRandom random(5);
  const SelfPlayResult r = SelfPlay(1, random, &follower);
  EXPECT_EQ(follower.steps, r.moves);
  EXPECT_GT(follower.hits, 0);
  EXPECT_GT(follower.diceUsed, r.moves / 2);
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    EXPECT_EQ(follower.Size(slot), std::abs(r.lastBoard[slot])) << slot;
  }
}

}  // namespace

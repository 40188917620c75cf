#pragma once
// Pairing two callers: the waiting node keeps the one offer of its caller and answers each
// join; the joining node lists the offers it found. The first join while the caller waits
// gets the game, every later one (and any after the caller gave up) is told the game is
// taken, so two callers who join at once never both play.
#include <cstdint>
#include <string>
#include <vector>

#include "nodeplay/play_protocol.h"

namespace nodeplay {

class WaitingOffer {
 public:
  WaitingOffer(std::string name, uint8_t variant, int64_t sinceMs)
      : name_(std::move(name)), variant_(variant), sinceMs_(sinceMs) {}

  enum class Answer { kGo, kTaken };
  // A caller asks to join: the first one while waiting is the opponent.
  Answer Join(const std::string& joiner);
  // The waiting caller gave up (or left): every join from now on is taken.
  void GiveUp() { open_ = false; }
  bool Paired() const { return !opponent_.empty(); }
  const std::string& Opponent() const { return opponent_; }
  // What an ask is answered with.
  Offer Describe(int64_t nowMs) const;
  uint8_t Variant() const { return variant_; }

 private:
  std::string name_;
  uint8_t variant_;
  int64_t sinceMs_;
  bool open_ = true;
  std::string opponent_;
};

// One waiting caller as the joining caller's list shows it.
struct ListedOffer {
  std::string node;  // where to join it
  Offer offer;
};

// The list's order: who has waited longest first; a caller's own name never (the same
// caller on two nodes cannot play itself).
std::vector<ListedOffer> ListingOrder(std::vector<ListedOffer> offers, const std::string& self);

// " 1  Bob Smith                  Acey-Deucey    3 min"
std::string ListingLine(int number, const Offer& offer);
std::string VariantName(uint8_t variant);

}  // namespace nodeplay

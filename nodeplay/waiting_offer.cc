/*
 * Holds the waiting node's side of a pairing and formats the joining node's list. Join closes the
 * offer on the first named caller, Describe turns the start time into a waiting time, and
 * ListingOrder sorts on that time before ListingLine prints it.
 */
#include "nodeplay/waiting_offer.h"

#include <algorithm>

namespace nodeplay {

WaitingOffer::Answer WaitingOffer::Join(const std::string& joiner) {
  // An empty joiner must not get through: it would close the offer while Paired still said false.
  if (!open_ || Paired() || joiner.empty()) return Answer::kTaken;
  opponent_ = joiner;
  open_ = false;
  return Answer::kGo;
}

Offer WaitingOffer::Describe(int64_t nowMs) const {
  Offer offer;
  offer.variant = variant_;
  offer.name = name_;
  // Clamped before the cast, or a clock set back would wrap to a huge wait.
  offer.waitedSeconds = static_cast<uint32_t>(std::max<int64_t>(0, (nowMs - sinceMs_) / 1000));
  return offer;
}

std::vector<ListedOffer> ListingOrder(std::vector<ListedOffer> offers, const std::string& self) {
  std::erase_if(offers, [&](const ListedOffer& o) { return o.offer.name == self; });
  // Stable, so equal waits keep the order they were found in.
  std::stable_sort(offers.begin(), offers.end(), [](const ListedOffer& a, const ListedOffer& b) {
    return a.offer.waitedSeconds > b.offer.waitedSeconds;
  });
  return offers;
}

std::string VariantName(uint8_t variant) { return variant == 1 ? "Acey-Deucey" : "BackGammon"; }

std::string ListingLine(int number, const Offer& offer) {
  std::string line = (number < 10 ? "  " : " ") + std::to_string(number) + "  ";
  // Cut to 25 but padded to 27, which leaves two spaces before the game.
  std::string name = offer.name.substr(0, 25);
  name.resize(27, ' ');
  std::string game = VariantName(offer.variant);
  game.resize(14, ' ');
  const uint32_t minutes = offer.waitedSeconds / 60;
  const std::string waited = minutes == 0 ? std::to_string(offer.waitedSeconds) + " sec"
                                          : std::to_string(minutes) + " min";
  return line + name + game + waited;
}

}  // namespace nodeplay

// Pairing: the waiting caller's offer and the joining caller's list.
#include "nodeplay/waiting_offer.h"

#include <gtest/gtest.h>

namespace nodeplay {
namespace {

// The order of the joins matters here: each answer depends on what the earlier ones did to the
// offer.
TEST(WaitingOfferTest, FirstJoinWinsTheRestAreTaken) {
  WaitingOffer offer("Ann Node", 1, 1000);
  EXPECT_FALSE(offer.Paired());
  // The refused nameless join must leave the offer open, so that Bob can still get it.
  EXPECT_EQ(offer.Join(""), WaitingOffer::Answer::kTaken);  // a join without a name
  EXPECT_EQ(offer.Join("Bob"), WaitingOffer::Answer::kGo);
  EXPECT_EQ(offer.Join("Cid"), WaitingOffer::Answer::kTaken);
  // Join does not compare names once the offer is closed, so even the opponent's own second join
  // is taken.
  EXPECT_EQ(offer.Join("Bob"), WaitingOffer::Answer::kTaken);
  EXPECT_TRUE(offer.Paired());
  EXPECT_EQ(offer.Opponent(), "Bob");
}

TEST(WaitingOfferTest, GivingUpClosesTheOffer) {
  WaitingOffer offer("Ann Node", 0, 1000);
  offer.GiveUp();
  EXPECT_EQ(offer.Join("Bob"), WaitingOffer::Answer::kTaken);
  // The offer is closed but has no opponent, which is how giving up differs from a pairing.
  EXPECT_FALSE(offer.Paired());
}

TEST(WaitingOfferTest, DescribesWhatAndHowLong) {
  WaitingOffer offer("Ann Node", 1, 5000);
  // 125999 ms have passed; the division drops the part second and leaves 125.
  const Offer told = offer.Describe(5000 + 125 * 1000 + 999);
  EXPECT_EQ(told.name, "Ann Node");
  EXPECT_EQ(told.variant, 1);
  EXPECT_EQ(told.waitedSeconds, 125u);
  // Time 0 lies 5 seconds before the start, and the negative wait becomes 0.
  EXPECT_EQ(offer.Describe(0).waitedSeconds, 0u);  // a clock that went back
}

TEST(WaitingOfferTest, ListingLongestWaitFirstWithoutSelf) {
  // Bob and Cid tie at 400 seconds and must stay in this order. Me has waited longest, so a
  // missing filter would show at the top.
  const std::vector<ListedOffer> found = {{"play-1", {0, 30, "Ann"}},
                                          {"play-2", {1, 400, "Bob"}},
                                          {"play-3", {1, 900, "Me"}},
                                          {"play-4", {0, 400, "Cid"}}};
  const auto listed = ListingOrder(found, "Me");
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].offer.name, "Bob");
  EXPECT_EQ(listed[1].offer.name, "Cid");
  EXPECT_EQ(listed[2].offer.name, "Ann");
}

TEST(WaitingOfferTest, ListingLines) {
  struct Case {
    int number;
    Offer offer;
    std::string line;
  };
  // 185 seconds round down to 3 minutes, and 59 is the last value shown in seconds. Number 12 gets
  // one leading space where 1 gets two, which keeps the columns aligned, and the name of 30
  // letters is cut to 25.
  const Case cases[] = {
      {1, {1, 185, "Bob Caller"}, "  1  Bob Caller                 Acey-Deucey   3 min"},
      {12, {0, 59, "Ann"}, " 12  Ann                        BackGammon    59 sec"},
      {2, {0, 0, std::string(30, 'N')}, "  2  " + std::string(25, 'N') + "  BackGammon    0 sec"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingLine(c.number, c.offer), c.line);
}

}  // namespace
}  // namespace nodeplay

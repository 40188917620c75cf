/*
 * Pins how RollDie turns one random draw into a die face, first at the exact boundaries, then by
 * each face's share of many rolls.
 */
#include "game/rules/board_setup.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fake_platform.h"

namespace {

// Gives the values it was handed, in order.
class ScriptedRandom : public platform::RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
  void Reseed() override {}
  // The bounds-checked at() throws once the values run out, so a script of one value also fails a
  // RollDie that draws twice.
  double Next() override { return values_.at(next_++); }

 private:
  std::vector<double> values_;
  size_t next_ = 0;
};

TEST(RollDie, RoundsFiveTimesTheDrawHalvesUp) {
  const struct {
    double r;
    int face;
  } cases[] = {{0.0, 1},    {0.0999, 1}, {0.1, 2},    {0.2999, 2}, {0.3, 3},    {0.5, 4},
               {0.6999, 4}, {0.7, 5},    {0.8999, 5}, {0.9, 6},    {0.99999, 6}};
  for (const auto& c : cases) {
    ScriptedRandom random({c.r});
    EXPECT_EQ(RollDie(random), c.face) << c.r;
  }
}

TEST(RollDie, FacesOneAndSixComeUpHalfAsOftenAsTheOthers) {
  platform::FakeRandom random(20240611);
  constexpr int kRolls = 200000;
  int seen[7] = {};
  for (int i = 0; i < kRolls; ++i) ++seen[RollDie(random)];
  EXPECT_EQ(seen[0], 0);
  // The end faces catch draws over a width of 0.1 and the others over 0.2, since 5 * r rounds to 0
  // or 5 on half an interval.
  const double expected[7] = {0, 0.1, 0.2, 0.2, 0.2, 0.2, 0.1};
  for (int face = 1; face <= 6; ++face) {
    // Five standard deviations of a share over this many rolls is below 0.005.
    EXPECT_NEAR(static_cast<double>(seen[face]) / kRolls, expected[face], 0.005) << face;
  }
}

}  // namespace

#pragma once
// The random generator: a 64-bit Mersenne Twister seeded from the time of day.
#include <random>

#include "platform/random_source.h"

namespace platform {

class LinuxRandom : public RandomSource {
 public:
  LinuxRandom() { Reseed(); }
  void Reseed() override;
  double Next() override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform

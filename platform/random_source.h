#pragma once
// A uniform random generator on [0, 1).
namespace platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Reseeds from the time of day (the fake keeps its fixed sequence).
  virtual void Reseed() = 0;
  virtual double Next() = 0;
};

}  // namespace platform

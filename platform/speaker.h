#pragma once
// The PC speaker: a tone starts and runs until silenced.
namespace platform {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(int hertz) = 0;
  virtual void NoSound() = 0;
};

}  // namespace platform

#pragma once
// Something the real platform's waits serve: output to flush before a wait blocks (or a pause
// sleeps, or the program ends), and a descriptor whose input wakes an idle wait.
namespace platform {

class WaitSource {
 public:
  virtual ~WaitSource() = default;
  virtual void Flush() = 0;
  // The descriptor to poll for input, or -1.
  virtual int PollFd() const = 0;
};

// Where the real platform keeps its wait sources.
class WaitRegistry {
 public:
  virtual ~WaitRegistry() = default;
  virtual void Add(WaitSource* source) = 0;
  virtual void Remove(WaitSource* source) = 0;
};

}  // namespace platform

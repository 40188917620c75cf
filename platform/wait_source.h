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
  // The caller's line now uses this descriptor. When it is the sysop's own terminal (a BBS
  // that runs the door on a pseudo-terminal), the local screen goes headless and the local
  // keyboard falls silent, so that nothing of the sysop's side is mixed into the line.
  virtual void UseLine(int fd) = 0;
};

}  // namespace platform

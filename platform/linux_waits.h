#pragma once
// The waits of the real platform: the registry of wait sources (the caller's line) and the
// idle step. Every wait first sends what is pending (the sysop's screen, the line's output),
// then blocks in poll() on the sysop's keyboard and the line for a few milliseconds, never
// past the next clock minute (the programs count minute changes), and returns at once on
// input. A hang-up signalled in local mode (no line in use) ends the program at its next wait:
// the exit chain runs, the terminal is restored, and the exit code is 0.
#include <map>
#include <vector>

#include "platform/exit_chain.h"
#include "platform/idle.h"
#include "platform/linux_terminal.h"
#include "platform/wait_source.h"

namespace platform {

class LinuxWaits : public WaitRegistry, public Idle {
 public:
  static constexpr int kStepMs = 20;

  LinuxWaits(LinuxTerminal& terminal, ExitChain& exitChain);

  void Add(WaitSource* source) override;
  void Remove(WaitSource* source) override;
  void UseLine(int fd) override;
  bool LineInUse() const { return lineInUse_; }

  void Step() override;
  // Sends everything pending: the sysop's screen and each source's output.
  void FlushAll();
  // Ends the program when a hang-up came in local mode.
  void CheckHangup();
  // Sleeps, flushed first; a hang-up cuts the sleep short.
  void Sleep(int milliseconds);

 private:
  LinuxTerminal& terminal_;
  ExitChain& exitChain_;
  std::vector<WaitSource*> sources_;
  bool lineInUse_ = false;
  // Descriptors that woke the last step, with the bytes they then held (-1 unknown): while
  // nobody takes their input they are left out, or an idle step would return at once forever.
  std::map<int, int> woke_;
};

}  // namespace platform

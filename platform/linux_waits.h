#pragma once
// The waits of the real platform: the registry of wait sources (the caller's line) and the
// idle step. Every wait first sends what is pending (the sysop's screen, the line's output),
// then blocks in poll() until the next thing that is due, and nothing else: input on the
// sysop's keyboard or the line, the line becoming writable while output waits, the end of a
// key sequence's wait, the next clock minute (the programs count minute changes), a serial
// line's modem check, or a pause's end. There is no fixed step: an idle program wakes once a
// minute.
//
// A hang-up signalled in local mode (no line in use), and the sysop's terminal going away
// then, end the program at its next wait: the exit chain runs, the terminal is restored, and
// the exit code is 0. With a line in use the terminal's going away only makes the program
// headless: the call goes on.
#include <cstdint>
#include <vector>

#include "platform/exit_chain.h"
#include "platform/idle.h"
#include "platform/linux_terminal.h"
#include "platform/wait_source.h"

namespace platform {

class LinuxWaits : public WaitRegistry, public Idle {
 public:
  LinuxWaits(LinuxTerminal& terminal, ExitChain& exitChain);
  ~LinuxWaits() override;
  LinuxWaits(const LinuxWaits&) = delete;
  LinuxWaits& operator=(const LinuxWaits&) = delete;

  void Add(WaitSource* source) override;
  void Remove(WaitSource* source) override;
  void UseLine(int fd) override;
  void WaitForLine() override;
  bool LineInUse() const { return lineInUse_; }

  // Blocks no later than the wait's due time (the clock's steady count is CLOCK_MONOTONIC).
  void Block(const IdleWait& wait) override;
  // Sends everything pending: the sysop's screen and each source's output. True when a
  // source's input reached the program meanwhile.
  bool FlushAll();
  // Ends the program when a hang-up came in local mode.
  void CheckHangup();
  // Sleeps, flushed first, still taking in what arrives; a hang-up cuts the sleep short.
  void Sleep(int milliseconds);

  // poll() calls that returned, for measurements and tests.
  long Wakeups() const { return wakeups_; }

 private:
  // One poll on everything, no later than untilMs (steady), and hands out what it saw.
  void WaitOnce(int64_t untilMs);

  LinuxTerminal& terminal_;
  ExitChain& exitChain_;
  std::vector<WaitSource*> sources_;
  bool lineInUse_ = false;
  int depth_ = 0;
  long wakeups_ = 0;
};

}  // namespace platform

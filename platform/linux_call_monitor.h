#pragma once
// The sysop's console of a remote call offered on a Unix socket: from Offer until the program
// ends, a socket of this node (0600) in the door folder's private node folder
// (monitor_folder.h) takes monitors. Each peer is checked with SO_PEERCRED (this user, or
// root) before anything is read from it; MonitorNode answers it. The socket's file is removed
// on every way out: End (the normal end and exit()), and a fatal signal.
//
// A node that nobody watches only has its listening socket in the waits' poll: no wake-up,
// no write, nothing kept per wait.
#include <cstdint>
#include <string>

#include "platform/call_monitor.h"
#include "platform/linux_terminal.h"
#include "platform/monitor_node.h"
#include "platform/wait_source.h"

namespace platform {

class LinuxCallMonitor : public CallMonitor, public WaitSource {
 public:
  LinuxCallMonitor(const VideoMemory& video, const TextConsole& console, LinuxTerminal& terminal,
                   WaitRegistry& waits);
  ~LinuxCallMonitor() override;
  LinuxCallMonitor(const LinuxCallMonitor&) = delete;
  LinuxCallMonitor& operator=(const LinuxCallMonitor&) = delete;

  void Offer() override;
  std::string OfferProblem() const override { return problem_; }
  void Report(const CallStatus& status) override { node_.Report(status); }
  void OnWatchChange(std::function<void(bool)> listener) override {
    node_.OnWatchChange(std::move(listener));
  }
  // The speaker sounded: the watching monitor's terminal rings too.
  void Bell() { node_.Bell(); }
  // The call is over: the monitor gets the last screen and is told; the socket goes.
  void End();
  bool Offered() const { return listenFd_ >= 0; }

  // The listening socket, as a wait source.
  bool Flush() override { return false; }
  WaitInterest Interest() override;
  void Ready(short inEvents, short outEvents) override;

 private:
  void Accept();

  WaitRegistry& waits_;
  MonitorNode node_;
  int listenFd_ = -1;
  int folderFd_ = -1;
  std::string name_;
  std::string problem_;
  bool ended_ = false;
};

}  // namespace platform

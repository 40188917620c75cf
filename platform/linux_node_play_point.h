#pragma once
// The node-play point on Linux: the waiting node's socket "play-<pid>" (0600) in the private
// node folder, removed when the wait ends and on a fatal signal; peers checked with
// SO_PEERCRED (the door's own user only, in both directions). A node that waits has only its
// listening socket in the waits' poll.
#include <deque>
#include <memory>
#include <string>

#include "platform/node_play_point.h"
#include "platform/wait_source.h"

namespace platform {

class LinuxNodePlayPoint : public NodePlayPoint, public WaitSource {
 public:
  explicit LinuxNodePlayPoint(WaitRegistry& waits) : waits_(waits) {}
  ~LinuxNodePlayPoint() override { StopListening(); }
  LinuxNodePlayPoint(const LinuxNodePlayPoint&) = delete;
  LinuxNodePlayPoint& operator=(const LinuxNodePlayPoint&) = delete;

  bool Listen(const std::string& folder) override;
  std::string ListenProblem() const override { return problem_; }
  void StopListening() override;
  std::unique_ptr<MonitorSocket> Accept() override;
  std::vector<std::string> WaitingNodes(const std::string& folder) override;
  std::unique_ptr<MonitorSocket> Connect(const std::string& node) override;
  void Watch(WaitSource* source) override { waits_.Add(source); }
  void Unwatch(WaitSource* source) override { waits_.Remove(source); }

  bool Flush() override { return false; }
  WaitInterest Interest() override;
  void Ready(short inEvents, short outEvents) override;

 private:
  // Joiners held until the game takes them, at the most; more are closed at once.
  static constexpr size_t kMaxHeld = 8;

  WaitRegistry& waits_;
  int listenFd_ = -1;
  int folderFd_ = -1;
  std::string name_;
  std::string problem_;  // why the last Listen failed
  std::deque<std::unique_ptr<MonitorSocket>> held_;
};

}  // namespace platform

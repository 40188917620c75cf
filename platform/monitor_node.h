#pragma once
// This node's side of the sysop's monitors: what it answers to each connection, and the one
// monitor that may watch at a time. A query gets the call's status (who is on, the minutes
// left, what the caller is doing, whether a monitor watches); an attach becomes the session
// when no monitor watches, and is told the node is watched when one does. A peer whose user
// may not watch this door, or that speaks another version, is refused. A monitor that goes
// away leaves the node as it was; the next one may attach.
//
// As a wait source it serves the attached monitor: its screen before each wait, its keys and
// its room for more output from the wait's poll.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/call_monitor.h"
#include "platform/monitor_session.h"

namespace platform {

class MonitorNode : public WaitSource {
 public:
  MonitorNode(const VideoMemory& video, const TextConsole& console, std::function<int64_t()> nowMs,
              MonitorSession::KeySink keys, uint32_t pid);

  void Report(const CallStatus& status) { status_ = status; }
  // A monitor connected. peerAllowed: its user may watch this door. waitForMore waits a
  // little for the rest of the opening message (false when none came in time).
  void Connected(std::unique_ptr<MonitorSocket> socket, bool peerAllowed,
                 const std::function<bool()>& waitForMore);
  bool Watched() const { return session_ && session_->Attached(); }
  MonitorSession* Session() { return Watched() ? &*session_ : nullptr; }
  void Bell();
  // The call is over: the monitor is told. Connections after it are refused.
  void End();

  bool Flush() override;
  WaitInterest Interest() override;
  void Ready(short inEvents, short outEvents) override;
  // Told whenever a monitor attaches (true) or is gone (false).
  void OnWatchChange(std::function<void(bool)> listener) { watchListener_ = std::move(listener); }

 private:
  void NoteWatch();

  const VideoMemory& video_;
  const TextConsole& console_;
  std::function<int64_t()> nowMs_;
  MonitorSession::KeySink keys_;
  uint32_t pid_;
  CallStatus status_;
  std::optional<MonitorSession> session_;
  bool ended_ = false;
  bool wasWatched_ = false;
  std::function<void(bool)> watchListener_;
};

}  // namespace platform

#pragma once
// Where the nodes of one door find each other for a game between their callers: a waiting
// node takes joiners on a socket of its own in the node folder of the folder the champions
// list is in (monitor_folder.h: 0700, the door's own user), so nodes that share a door folder
// or only a champions list meet; a joining node lists those sockets and connects to one.
// Every peer, either way, is checked to be the door's own user before a byte is read from it.
// The connections are handed over as MonitorSocket (non-blocking reads and writes).
#include <memory>
#include <string>
#include <vector>

#include "platform/monitor_socket.h"
#include "platform/wait_source.h"

namespace platform {

class NodePlayPoint {
 public:
  virtual ~NodePlayPoint() = default;
  // Starts taking joiners; false when no socket could be made. The waits wake for them.
  virtual bool Listen(const std::string& folder) = 0;
  // Why the last Listen failed, as a line for the log of calls ("cannot make the folder for
  // games between nodes PATH: reason"); empty after one that worked.
  virtual std::string ListenProblem() const { return {}; }
  virtual void StopListening() = 0;
  // The next joiner that connected, or null.
  virtual std::unique_ptr<MonitorSocket> Accept() = 0;
  // The other nodes of the folder that take joiners, oldest first.
  virtual std::vector<std::string> WaitingNodes(const std::string& folder) = 0;
  // A connection to one of them; null when it has gone or is not the door's own user.
  virtual std::unique_ptr<MonitorSocket> Connect(const std::string& node) = 0;
  // While watched, the waits serve the source (its input wakes them).
  virtual void Watch(WaitSource* source) = 0;
  virtual void Unwatch(WaitSource* source) = 0;
};

// The point of a platform that has none: nobody waits, nobody joins.
inline NodePlayPoint& NoNodePlayPoint() {
  static class : public NodePlayPoint {
    bool Listen(const std::string&) override { return false; }
    void StopListening() override {}
    std::unique_ptr<MonitorSocket> Accept() override { return nullptr; }
    std::vector<std::string> WaitingNodes(const std::string&) override { return {}; }
    std::unique_ptr<MonitorSocket> Connect(const std::string&) override { return nullptr; }
    void Watch(WaitSource*) override {}
    void Unwatch(WaitSource*) override {}
  } none;
  return none;
}

}  // namespace platform

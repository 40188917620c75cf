#pragma once
// A monitor's view of the running nodes of one door folder: their sockets found in the node
// folders, each asked for its status. A socket whose door has ended (nobody listens) is
// removed; one whose process is not the one its name gives, or whose user may not be watched
// from here (monitor_folder.h), is passed over; one that does not take the connection is
// listed as not answering.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/monitor_folder.h"
#include "platform/monitor_protocol.h"

namespace platform {

struct NodeListing {
  NodeSocket socket;
  bool answered = false;  // false: it did not answer in time (a shell of its sysop's, say)
  monitor::Status status;
};

// Connects to a node: the connected socket's descriptor, or -1. A node that does not take
// the connection within kConnectMs (its backlog full, its process stopped) is left, with
// notAnswering set.
inline constexpr int kConnectMs = 1000;
int ConnectNode(const NodeSocket& node, bool* notAnswering = nullptr);
// The running nodes, oldest first: the order of the listing's numbers.
std::vector<NodeListing> ListNodes(const std::string& realFolder, const char* runtimeDir,
                                   int answerMs);

// Sends all of bytes, waiting at most timeoutMs for room; false when it could not.
bool SendAll(int fd, std::string_view bytes, int timeoutMs);
// The next whole message within timeoutMs; nothing when none came, the stream broke or ended.
std::optional<monitor::Message> ReadMessage(int fd, monitor::Parser& parser, int timeoutMs);

// What the listing says a caller is doing.
const char* ActivityWord(monitor::Activity activity);

}  // namespace platform

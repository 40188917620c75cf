/*
 * Speaks to the nodes from the monitor's side: connects to a socket, sends and reads against a
 * deadline, and builds the list by asking each node for its status over a short connection. A
 * socket that cannot be connected leaves no entry, while a node that connects but gives no valid
 * status stays in the list as unanswered. The monitor client uses the same connect, send and read
 * steps to attach.
 */
#include "platform/monitor_listing.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// The monotonic clock keeps the deadlines below right when the wall clock is set.
int64_t SteadyNowMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The node is the process its name gives, and its user is one we may watch.
bool TrustedNode(int fd, const NodeSocket& node) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
    return false;
  }
  // The kernel supplies the peer's ids. A socket named node-1234 passes only when its peer is
  // process 1234, run by this user or by root; when we are root, the process may be any user's.
  const uid_t me = ::geteuid();
  const bool user = peer.uid == me || peer.uid == 0 || me == 0;
  return user && NodeSocketName(static_cast<uint32_t>(peer.pid)) == node.name;
}

}  // namespace

int ConnectNode(const NodeSocket& node) {
  // Held open until connect() is done, since a long path is replaced by an address that goes
  // through this descriptor; the unlink below needs it too.
  const int folder = ::open(node.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return -1;
  const std::optional<sockaddr_un> address = SocketAddress(folder, node.folder, node.name);
  int fd = address ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
  if (fd >= 0 &&
      ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    // Nobody listens: the door ended without removing its socket (it was killed).
    if (errno == ECONNREFUSED) ::unlinkat(folder, node.name.c_str(), 0);
    ::close(fd);
    fd = -1;
  }
  ::close(folder);
  if (fd >= 0 && !TrustedNode(fd, node)) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes, int timeoutMs) {
  // One deadline covers all the bytes, so partial sends do not extend it.
  const int64_t until = SteadyNowMs() + timeoutMs;
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const int64_t left = until - SteadyNowMs();
    pollfd p{fd, POLLOUT, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
  }
  return true;
}

std::optional<monitor::Message> ReadMessage(int fd, monitor::Parser& parser, int timeoutMs) {
  const int64_t until = SteadyNowMs() + timeoutMs;
  char byte;
  while (!parser.HasMessage()) {
    if (parser.Broken()) return std::nullopt;
    // Takes one byte at a time so that nothing after this message leaves the socket: Watch goes on
    // with a Relay that has its own parser, and bytes read too far would be lost to it.
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    if (n == 1) {
      parser.Feed(std::string_view(&byte, 1));
      continue;
    }
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      return std::nullopt;
    }
    const int64_t left = until - SteadyNowMs();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
  }
  return parser.Take();
}

std::vector<NodeListing> ListNodes(const std::string& realFolder, const char* runtimeDir,
                                   int answerMs) {
  std::vector<NodeListing> nodes;
  for (const std::string& folder : NodeFolders(realFolder, runtimeDir)) {
    for (const NodeSocket& socket : FindNodeSockets(folder)) {
      const int fd = ConnectNode(socket);
      if (fd < 0) continue;
      NodeListing node{socket, false, {}};
      std::string query;
      monitor::AppendMessage(query, monitor::Type::kQuery,
                             std::string(1, static_cast<char>(monitor::kVersion)));
      monitor::Parser parser;
      if (SendAll(fd, query, answerMs)) {
        const std::optional<monitor::Message> answer = ReadMessage(fd, parser, answerMs);
        if (answer && answer->type == monitor::Type::kStatus) {
          if (const auto status = monitor::ParseStatus(answer->payload)) {
            node.answered = true;
            node.status = *status;
          }
        }
      }
      ::close(fd);
      nodes.push_back(node);
    }
  }
  // Each folder's sockets come sorted already, but those of two folders still have to be merged by
  // age.
  std::stable_sort(nodes.begin(), nodes.end(), [](const NodeListing& a, const NodeListing& b) {
    return a.socket.madeNs < b.socket.madeNs;
  });
  return nodes;
}

const char* ActivityWord(monitor::Activity activity) {
  switch (activity) {
    case monitor::Activity::kMenu:
      return "menu";
    case monitor::Activity::kGame:
      return "game";
    case monitor::Activity::kChat:
      return "chat";
    case monitor::Activity::kPaging:
      return "paging";
  }
  // Reached only by a value outside the names above; the listing then shows a blank column.
  return "";
}

}  // namespace platform

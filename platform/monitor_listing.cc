/*
 * Finds the sockets of a door's nodes, connects to each in turn, asks for its status and builds
 * one list sorted by age. ListNodes drives it: ConnectNode yields a checked descriptor, SendAll
 * writes the query, ReadMessage collects the answer, and the descriptor is closed before the next
 * node is tried. Each wait runs against a deadline on the monotonic clock, so a silent node delays
 * the listing but cannot hold it up for good.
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

int64_t SteadyNowMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Whole milliseconds, the rest cut off: 12 s and 345,999,999 ns give 12345.
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The node is the process its name gives, and its user is one we may watch.
bool TrustedNode(int fd, const NodeSocket& node) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
    return false;
  }
  // For a connected Unix socket the kernel reports the credentials taken when the other side began
  // to listen, so a socket file merely named after another process fails here.
  return node.users.MayRun(peer.uid) &&
         NodeSocketName(static_cast<uint32_t>(peer.pid)) == node.name;
}

// Connects without blocking for longer than kConnectMs: a Unix socket whose backlog is full
// refuses at once (EAGAIN) until it takes connections again.
bool ConnectWithin(int fd, const sockaddr_un& address, bool& timedOut) {
  const int64_t until = SteadyNowMs() + kConnectMs;
  const auto* to = reinterpret_cast<const sockaddr*>(&address);
  while (true) {
    if (::connect(fd, to, sizeof address) == 0) return true;
    const int64_t left = until - SteadyNowMs();
    if (errno == EINTR) continue;
    if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int error = 0;
      socklen_t size = sizeof error;
      // Poll also wakes for a connection that failed, so SO_ERROR has to confirm that it was made.
      if (left > 0 && ::poll(&p, 1, static_cast<int>(left)) > 0 &&
          ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
        return true;
      }
      timedOut = error == 0;
      return false;
    }
    // Only a full backlog is worth another try. With 15 ms left the loop still sleeps 20 ms and
    // connects once more before it gives up.
    if (errno != EAGAIN || left <= 0) {
      timedOut = errno == EAGAIN;
      return false;
    }
    const timespec step{0, 20'000'000};
    ::nanosleep(&step, nullptr);
  }
}

}  // namespace

int ConnectNode(const NodeSocket& node, bool* notAnswering) {
  bool timedOut = false;
  // This descriptor stays open until the connection is made, because a long socket path is reached
  // through it, and the unlink below is relative to it.
  const int folder = ::open(node.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return -1;
  const std::optional<sockaddr_un> address = SocketAddress(folder, node.folder, node.name);
  int fd = address ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) : -1;
  if (fd >= 0 && !ConnectWithin(fd, *address, timedOut)) {
    // Nobody listens: the door ended without removing its socket (it was killed).
    if (errno == ECONNREFUSED) ::unlinkat(folder, node.name.c_str(), 0);
    ::close(fd);
    fd = -1;
  }
  if (notAnswering != nullptr) *notAnswering = timedOut;
  // The rest of the conversation waits as it always has, with its own limits.
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ::close(folder);
  // The peer can be checked only once connected, and is checked before the caller gets a
  // descriptor to send on.
  if (fd >= 0 && !TrustedNode(fd, node)) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes, int timeoutMs) {
  const int64_t until = SteadyNowMs() + timeoutMs;
  while (!bytes.empty()) {
    // ConnectNode hands out a blocking socket, so each call asks not to wait; a peer that has
    // closed gives an error instead of SIGPIPE.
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
    // One byte at a time, so that whatever follows this message stays in the socket for the next
    // read.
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
  const WatchableUsers users = WatchableUsersOf(realFolder);
  for (const std::string& folder : NodeFolders(realFolder, runtimeDir)) {
    for (const NodeSocket& socket : FindNodeSockets(folder, users)) {
      // Cleared for each socket, since ConnectNode leaves it untouched when the folder does not
      // open.
      bool notAnswering = false;
      const int fd = ConnectNode(socket, &notAnswering);
      if (fd < 0) {
        if (notAnswering) nodes.push_back(NodeListing{socket, false, {}});
        continue;
      }
      NodeListing node{socket, false, {}};
      std::string query;
      monitor::AppendMessage(query, monitor::Type::kQuery,
                             std::string(1, static_cast<char>(monitor::kVersion)));
      monitor::Parser parser;
      // Sending and reading each get the full answerMs: with 500, a node that connects may take
      // about a second more.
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
  // Each folder's sockets come sorted, but the folders are joined end to end: 10, 30 and then 20
  // become 10, 20, 30. Equal times keep the folder order.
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
  // Reached only by a value outside the four above; the caller gets an empty word, not null.
  return "";
}

}  // namespace platform

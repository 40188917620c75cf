/*
 * Lets a waiting door be found and joined by another door of the same user through a Unix socket
 * named after its process number. The waiting side listens, takes joiners in when the wait loop
 * reports its socket ready, and queues them until the game asks for one. The joining side lists
 * the sockets in the node folders and connects to one by its path. Both sides check the peer's
 * user before they use a connection.
 */
#include "platform/linux_node_play_point.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/monitor_folder.h"
#include "platform/socket_cleanup.h"

namespace platform {
namespace {

constexpr const char* kPrefix = "play-";
constexpr int kBacklog = 8;

// Only the door's own user: a game is between callers of this door.
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

}  // namespace

// Starts by ending an earlier wait, so it can be called again. Each failure goes through fail,
// which records the reason and then undoes whatever was opened so far.
bool LinuxNodePlayPoint::Listen(const std::string& folder) {
  StopListening();
  problem_.clear();
  // What failed and why, taken before the clean-up can change errno.
  auto fail = [this](const std::string& what) {
    problem_ = what + ": " + std::strerror(errno);
    StopListening();
    return false;
  };
  const std::string real = RealFolder(folder);
  if (real.empty()) return fail("cannot find the folder for games between nodes " + folder);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const OpenFolder open = OpenNodeFolder(real, runtime);
  folderFd_ = open.fd;
  if (folderFd_ < 0) {
    // The folder tried last, beside the champions list, is the one a sysop can put right.
    return fail("cannot make the folder for games between nodes " +
                NodeFolders(real, runtime).back());
  }
  name_ = kPrefix + std::to_string(::getpid());
  const std::string socket = open.path + "/" + name_;
  const auto address = SocketAddress(folderFd_, open.path, name_);
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // A missing address sets no errno of its own, so one is supplied for the message that fail
  // builds.
  if (!address) errno = ENAMETOOLONG;
  if (!address || listenFd_ < 0)
    return fail("cannot make the socket for games between nodes " + socket);
  ::unlinkat(folderFd_, name_.c_str(), 0);  // an ended door's, whose process number we have
  // bind creates the socket file with the mode the umask leaves: 0777 without 0177 is 0600, so it
  // is never open to other users, even briefly. The old mask returns at once because it applies to
  // the whole process.
  const mode_t mask = ::umask(0177);
  const bool bound =
      ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  ::umask(mask);
  if (!bound) return fail("cannot make the socket for games between nodes " + socket);
  RemovePlaySocketOnSignal(folderFd_, name_);
  if (::fchmodat(folderFd_, name_.c_str(), 0600, 0) != 0 || ::listen(listenFd_, kBacklog) != 0) {
    return fail("cannot make the socket for games between nodes " + socket);
  }
  waits_.Add(this);
  return true;
}

void LinuxNodePlayPoint::StopListening() {
  // Joiners not yet taken by the game are dropped with the wait. Both descriptors go back to -1,
  // so a second call changes nothing.
  held_.clear();
  if (listenFd_ >= 0) {
    waits_.Remove(this);
    ::close(listenFd_);
    listenFd_ = -1;
  }
  if (folderFd_ >= 0) {
    // The signal clean-up was given this folder descriptor, so it must forget it before the
    // descriptor is closed.
    ForgetPlaySocketOnSignal();
    if (!name_.empty()) ::unlinkat(folderFd_, name_.c_str(), 0);
    ::close(folderFd_);
    folderFd_ = -1;
  }
}

WaitInterest LinuxNodePlayPoint::Interest() {
  WaitInterest interest;
  if (listenFd_ >= 0) interest.in = pollfd{listenFd_, POLLIN, 0};
  return interest;
}

void LinuxNodePlayPoint::Ready(short inEvents, short) {
  if (inEvents == 0) return;
  // The socket does not block, so accept4 fails once nobody is left and the loop ends. At most
  // kMaxHeld connections are handled per call, refused ones included.
  for (size_t i = 0; i < kMaxHeld && listenFd_ >= 0; ++i) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    // A refused joiner is accepted first and then closed; left in the backlog it would keep the
    // socket ready and wake every wait.
    if (!SameUser(fd) || held_.size() >= kMaxHeld) {
      ::close(fd);
      continue;
    }
    held_.push_back(std::make_unique<FdMonitorSocket>(fd));
  }
}

std::unique_ptr<MonitorSocket> LinuxNodePlayPoint::Accept() {
  // Null when nobody has joined; otherwise the longest-waiting joiner, now owned by the game.
  if (held_.empty()) return nullptr;
  std::unique_ptr<MonitorSocket> socket = std::move(held_.front());
  held_.pop_front();
  return socket;
}

std::vector<std::string> LinuxNodePlayPoint::WaitingNodes(const std::string& folder) {
  std::vector<std::string> nodes;
  const std::string real = RealFolder(folder);
  if (real.empty()) return nodes;
  const std::string own = kPrefix + std::to_string(::getpid());
  for (const std::string& place : NodeFolders(real, std::getenv("XDG_RUNTIME_DIR"))) {
    for (const NodeSocket& socket : FindSockets(place, kPrefix)) {
      // The full path is what Connect expects back.
      if (socket.name != own) nodes.push_back(place + "/" + socket.name);
    }
  }
  return nodes;
}

std::unique_ptr<MonitorSocket> LinuxNodePlayPoint::Connect(const std::string& node) {
  // Splits at the last slash: "/x/y/play-12" gives the folder "/x/y" and the name "play-12".
  const size_t slash = node.rfind('/');
  if (slash == std::string::npos) return nullptr;
  const std::string folder = node.substr(0, slash);
  const std::string name = node.substr(slash + 1);
  if (name == kPrefix + std::to_string(::getpid())) return nullptr;  // this node's own
  const int folderFd = OpenPrivateFolder(folder);
  if (folderFd < 0) return nullptr;
  const auto address = SocketAddress(folderFd, folder, name);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // The address is tested before it is dereferenced. The connect does not block either, so a node
  // whose backlog is full counts as not connected.
  const bool connected =
      address && fd >= 0 &&
      ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  ::close(folderFd);
  if (!connected || !SameUser(fd)) {
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  return std::make_unique<FdMonitorSocket>(fd);
}

}  // namespace platform

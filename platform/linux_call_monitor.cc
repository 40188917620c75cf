#include "platform/linux_call_monitor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/monitor_folder.h"
#include "platform/socket_cleanup.h"

namespace platform {
namespace {

// How long new connections may take, all together in one wake-up, to say what they want: a
// monitor sends its opening with its connection, and a peer that connects and says nothing
// must not hold up the call (the caller's keys wait meanwhile).
constexpr int kOpeningBudgetMs = 5;
// How long the call's end waits, at the most, for a monitor to take the last screen.
constexpr int kEndWaitMs = 500;
constexpr int kBacklog = 4;
// Connections taken per wake-up, at the most.
constexpr int kAcceptsPerWake = 8;

// The monotonic clock does not jump when the time of day is set, so deadlines built on it hold.
int64_t SteadyNowMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The user of the door, or root, may watch it.
bool PeerAllowed(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // peer starts zeroed and uid 0 is root, so a failed or short answer has to be refused before the
  // comparison.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
    return false;
  }
  return peer.uid == ::geteuid() || peer.uid == 0;
}

}  // namespace

// The lambda keeps a reference to the terminal, which must therefore outlive this object.
LinuxCallMonitor::LinuxCallMonitor(const VideoMemory& video, const TextConsole& console,
                                   LinuxTerminal& terminal, WaitRegistry& waits)
    : waits_(waits),
      node_(
          video, console, SteadyNowMs,
          [&terminal](std::string_view keys) { terminal.AddKeys(keys); },
          static_cast<uint32_t>(::getpid())) {}

LinuxCallMonitor::~LinuxCallMonitor() { End(); }

void LinuxCallMonitor::Offer() {
  // Returns before the folder is open leave ended_ false, so Offer may be called again; a failure
  // after that goes through End and is final.
  if (listenFd_ >= 0 || ended_) return;
  const std::string door = RealFolder(".");
  if (door.empty()) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const OpenFolder folder = OpenNodeFolder(door, runtime);
  folderFd_ = folder.fd;
  if (folderFd_ < 0) return;
  name_ = NodeSocketName(static_cast<uint32_t>(::getpid()));
  const auto address = SocketAddress(folderFd_, folder.path, name_);
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (!address || listenFd_ < 0) {
    End();
    return;
  }
  // A socket of this name is an ended door's whose process number we now have.
  ::unlinkat(folderFd_, name_.c_str(), 0);
  // The mask applies to the whole process, so it is put back right after bind. With it, 0777 less
  // 0177 leaves 0600.
  const mode_t mask = ::umask(0177);  // the socket is made 0600
  const bool bound =
      ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  ::umask(mask);
  if (!bound) {
    End();
    return;
  }
  RemoveSocketOnSignal(folderFd_, name_);
  if (::fchmodat(folderFd_, name_.c_str(), 0600, 0) != 0 || ::listen(listenFd_, kBacklog) != 0) {
    End();
    return;
  }
  // Registered last, when the socket is already listening.
  waits_.Add(this);
  waits_.Add(&node_);
}

WaitInterest LinuxCallMonitor::Interest() {
  WaitInterest interest;
  if (listenFd_ >= 0) interest.in = pollfd{listenFd_, POLLIN, 0};
  return interest;
}

void LinuxCallMonitor::Ready(short inEvents, short) {
  if (inEvents != 0) Accept();
}

void LinuxCallMonitor::Accept() {
  const int64_t until = SteadyNowMs() + kOpeningBudgetMs;
  for (int i = 0; i < kAcceptsPerWake && listenFd_ >= 0 && SteadyNowMs() < until; ++i) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    const bool allowed = PeerAllowed(fd);
    auto waitForMore = [fd, until] {
      const int64_t left = until - SteadyNowMs();
      pollfd p{fd, POLLIN, 0};
      return left > 0 && ::poll(&p, 1, static_cast<int>(left)) > 0 && (p.revents & POLLIN) != 0;
    };
    node_.Connected(std::make_unique<FdMonitorSocket>(fd), allowed, waitForMore);
  }
}

void LinuxCallMonitor::End() {
  if (ended_) return;
  // Set before the work, so a second End, such as the destructor's, returns at once.
  ended_ = true;
  node_.End();
  // Also one deadline for the whole loop: if a first poll takes 200 ms, the next may wait 300.
  const int64_t until = SteadyNowMs() + kEndWaitMs;
  while (MonitorSession* session = node_.Session()) {
    const int64_t left = until - SteadyNowMs();
    if (!session->WritePending() || left <= 0) break;
    pollfd p{session->Fd(), POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
  if (MonitorSession* session = node_.Session()) session->Close();
  if (listenFd_ >= 0) {
    waits_.Remove(this);
    waits_.Remove(&node_);
    ::close(listenFd_);
    listenFd_ = -1;
    ForgetSocketOnSignal();
    ::unlinkat(folderFd_, name_.c_str(), 0);
  }
  // Closed last, since the unlink above names the socket relative to this folder.
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}

}  // namespace platform

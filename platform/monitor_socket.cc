/*
 * Non-blocking reads and writes on a descriptor the object owns, each result reduced to a byte
 * count, kWouldBlock or kClosed.
 */
#include "platform/monitor_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FdMonitorSocket::~FdMonitorSocket() {
  if (fd_ >= 0) ::close(fd_);
}

long FdMonitorSocket::Read(char* buffer, size_t size) {
  while (true) {
    const ssize_t n = ::recv(fd_, buffer, size, MSG_DONTWAIT);
    if (n > 0) return n;
    if (n == 0) return kClosed;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : kClosed;
  }
}

long FdMonitorSocket::Write(std::string_view bytes) {
  while (true) {
    // A monitor that went away must not end the door with SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    // May be fewer than asked for when the socket's buffer fills; the caller keeps the rest and
    // writes it again later.
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : kClosed;
  }
}

}  // namespace platform

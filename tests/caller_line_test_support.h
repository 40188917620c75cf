#pragma once
// The two ends of a caller's connection for end-to-end tests of remote calls: the door's end,
// inherited by the program, and the caller's, the test's alone.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

struct Connection {
  int door = -1;
  int caller = -1;

  static Connection SocketPair() {
    Connection c;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
      c.door = fds[0];
      c.caller = fds[1];
      ::fcntl(c.caller, F_SETFD, FD_CLOEXEC);
    }
    return c;
  }
  static Connection Tcp() {
    Connection c;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
        ::listen(listener, 1) == 0) {
      c.caller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (::connect(c.caller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        c.door = ::accept(listener, nullptr, nullptr);
      }
    }
    ::close(listener);
    return c;
  }
  // The program has its copy: the caller's end then sees the door alone.
  void ProgramStarted() {
    if (door >= 0) ::close(door);
    door = -1;
  }
  void HangUp() {
    if (caller >= 0) ::close(caller);
    caller = -1;
  }
  ~Connection() {
    ProgramStarted();
    HangUp();
  }
};

#pragma once
// One connection between a node and a sysop's monitor, as the node's side of the monitor sees
// it: reads and writes that never block. A Unix socket on Linux (FdMonitorSocket); an
// in-memory one in tests (fake_monitor_socket.h).
#include <cstddef>
#include <string_view>

namespace platform {

class MonitorSocket {
 public:
  // What a read or write returns besides a count of bytes.
  static constexpr long kWouldBlock = -1;
  static constexpr long kClosed = -2;  // the peer has gone (end of file, reset)

  virtual ~MonitorSocket() = default;
  virtual long Read(char* buffer, size_t size) = 0;
  virtual long Write(std::string_view bytes) = 0;
  // The descriptor a wait watches, or -1.
  virtual int Fd() const = 0;
};

// A connected socket, taken over (closed with the object).
class FdMonitorSocket : public MonitorSocket {
 public:
  explicit FdMonitorSocket(int fd) : fd_(fd) {}
  ~FdMonitorSocket() override;
  FdMonitorSocket(const FdMonitorSocket&) = delete;
  FdMonitorSocket& operator=(const FdMonitorSocket&) = delete;

  long Read(char* buffer, size_t size) override;
  long Write(std::string_view bytes) override;
  int Fd() const override { return fd_; }

 private:
  int fd_;
};

}  // namespace platform

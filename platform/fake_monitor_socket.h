#pragma once
// An in-memory connection to a sysop's monitor for tests of the node's side: what the monitor
// sends waits in `incoming`, what the node writes lands in `sent`; the test may stall the
// writes or close the monitor's end. The state is shared, so that the test keeps it after
// handing the socket over.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/monitor_protocol.h"
#include "platform/monitor_socket.h"

namespace platform {

struct FakeMonitorPeer {
  std::string incoming;
  std::string sent;
  bool closed = false;    // the monitor's end has gone
  long writeRoom = -1;    // bytes the socket takes before it stalls; -1 without end
  bool released = false;  // the node has closed its end

  // The monitor sends a message.
  void Send(monitor::Type type, std::string_view payload = {}) {
    monitor::AppendMessage(incoming, type, payload);
  }
  // The messages the node sent, and which are not yet read by the test.
  std::vector<monitor::Message> Messages() {
    std::vector<monitor::Message> messages;
    monitor::Parser parser;
    std::string_view bytes(sent);
    while (!bytes.empty() && !parser.Broken()) {
      bytes.remove_prefix(parser.Feed(bytes));
      if (parser.HasMessage()) messages.push_back(parser.Take());
    }
    sent.clear();
    return messages;
  }
};

class FakeMonitorSocket : public MonitorSocket {
 public:
  explicit FakeMonitorSocket(std::shared_ptr<FakeMonitorPeer> peer) : peer_(std::move(peer)) {}
  ~FakeMonitorSocket() override { peer_->released = true; }

  long Read(char* buffer, size_t size) override {
    if (peer_->incoming.empty()) return peer_->closed ? kClosed : kWouldBlock;
    const size_t n = std::min(size, peer_->incoming.size());
    std::memcpy(buffer, peer_->incoming.data(), n);
    peer_->incoming.erase(0, n);
    return static_cast<long>(n);
  }
  long Write(std::string_view bytes) override {
    if (peer_->closed) return kClosed;
    size_t n = bytes.size();
    if (peer_->writeRoom >= 0) n = std::min(n, static_cast<size_t>(peer_->writeRoom));
    if (n == 0 && !bytes.empty()) return kWouldBlock;
    peer_->sent.append(bytes.substr(0, n));
    if (peer_->writeRoom >= 0) peer_->writeRoom -= static_cast<long>(n);
    return static_cast<long>(n);
  }
  int Fd() const override { return -1; }

 private:
  std::shared_ptr<FakeMonitorPeer> peer_;
};

}  // namespace platform

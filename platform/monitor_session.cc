#include "platform/monitor_session.h"

#include <poll.h>

#include <vector>

#include "platform/keyboard.h"

namespace platform {
namespace {

// Reads per Receive, at the most: a monitor that types without end cannot hold the door.
constexpr int kReadRounds = 8;

}  // namespace

MonitorSession::MonitorSession(std::unique_ptr<MonitorSocket> socket, monitor::Size size,
                               const VideoMemory& video, const TextConsole& console,
                               std::function<int64_t()> nowMs, KeySink keys)
    : socket_(std::move(socket)),
      screen_(video, console),
      keys_(std::move(nowMs)),
      sink_(std::move(keys)) {
  screen_.SetSize(size.columns, size.rows);
}

void MonitorSession::Send(monitor::Type type, std::string_view payload) {
  if (!socket_) return;
  monitor::AppendMessage(pending_, type, payload);
  WritePending();
}

bool MonitorSession::WritePending() {
  while (socket_ && !pending_.empty()) {
    const long n = socket_->Write(pending_);
    if (n == MonitorSocket::kWouldBlock) break;
    if (n < 0) {
      Close();
      return false;
    }
    pending_.erase(0, static_cast<size_t>(n));
  }
  if (ending_ && pending_.empty()) Close();
  return !pending_.empty();
}

void MonitorSession::Flush() {
  if (!socket_ || ending_) return;
  if (WritePending()) return;
  if (!socket_) return;
  render_.clear();
  screen_.Render(render_);
  if (bell_) render_.push_back('\a');
  bell_ = false;
  if (render_.empty()) return;
  monitor::AppendChunks(pending_, monitor::Type::kScreen, render_);
  WritePending();
}

void MonitorSession::Receive() {
  char buffer[4096];
  for (int round = 0; round < kReadRounds && socket_; ++round) {
    const long n = socket_->Read(buffer, sizeof buffer);
    if (n == MonitorSocket::kWouldBlock) break;
    if (n < 0) {
      Close();
      break;
    }
    std::string_view bytes(buffer, static_cast<size_t>(n));
    while (!bytes.empty() && socket_) {
      bytes.remove_prefix(parser_.Feed(bytes));
      if (parser_.Broken()) {
        Close();
      } else if (parser_.HasMessage()) {
        Handle(parser_.Take());
      }
    }
  }
  keys_.Expire();
  PassKeys();
}

void MonitorSession::Handle(const monitor::Message& message) {
  using monitor::Type;
  switch (message.type) {
    case Type::kKeys: {
      std::vector<MouseReport> mouse;  // the monitor asks for no mouse reports
      keys_.Feed(message.payload, mouse);
      PassKeys();
      break;
    }
    case Type::kResize:
      if (const auto size = monitor::ParseResize(message.payload)) {
        screen_.SetSize(size->columns, size->rows);
      }
      break;
    default:  // a detach, or a message that has no place here
      Close();
      break;
  }
}

// Whole keys go to the local queue, an extended key's 0 and scan code together; F4 stays
// behind and rings the monitor's bell instead.
void MonitorSession::PassKeys() {
  std::deque<uint8_t>& queue = keys_.Queue();
  std::string keys;
  while (!queue.empty()) {
    if (queue.front() != 0) {
      keys.push_back(static_cast<char>(queue.front()));
      queue.pop_front();
      continue;
    }
    if (queue.size() < 2) break;
    const uint8_t code = queue[1];
    queue.pop_front();
    queue.pop_front();
    if (code == scan::kF4) {
      bell_ = true;
      continue;
    }
    keys.push_back('\0');
    keys.push_back(static_cast<char>(code));
  }
  if (!keys.empty() && sink_) sink_(keys);
}

WaitInterest MonitorSession::Interest() const {
  WaitInterest interest;
  if (!socket_) return interest;
  interest.in = pollfd{socket_->Fd(), POLLIN, 0};
  if (!pending_.empty()) interest.out = pollfd{socket_->Fd(), POLLOUT, 0};
  const int left = keys_.WaitLeftMs();
  if (left >= 0) interest.dueMs = keys_.NowMs() + left;
  return interest;
}

void MonitorSession::Ready(short inEvents, short outEvents) {
  if (!socket_) return;
  if (outEvents != 0) WritePending();
  if (inEvents != 0) {
    Receive();
  } else {
    keys_.Expire();
    PassKeys();
  }
  // A refused key's bell, and what waited for room, need not wait for the program's next
  // step (a pause may be long).
  if (bell_ || outEvents != 0) Flush();
}

void MonitorSession::End() {
  if (!socket_) return;
  Flush();
  ending_ = true;
  monitor::AppendMessage(pending_, monitor::Type::kEnded);
  WritePending();
}

void MonitorSession::Close() {
  socket_.reset();
  pending_.clear();
  keys_.Clear();
  parser_ = monitor::Parser{};
}

}  // namespace platform

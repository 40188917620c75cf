#include "platform/monitor_node.h"

#include <string>

namespace platform {
namespace {

using monitor::Type;

// A short answer that needs no session: sent if the socket takes it now, then closed.
void Answer(MonitorSocket& socket, Type type, std::string_view payload = {}) {
  std::string bytes;
  monitor::AppendMessage(bytes, type, payload);
  socket.Write(bytes);
}

}  // namespace

// video and console are kept as references, so both must outlive the node.
MonitorNode::MonitorNode(const VideoMemory& video, const TextConsole& console,
                         std::function<int64_t()> nowMs, MonitorSession::KeySink keys, uint32_t pid)
    : video_(video),
      console_(console),
      nowMs_(std::move(nowMs)),
      keys_(std::move(keys)),
      pid_(pid) {}

void MonitorNode::Connected(std::unique_ptr<MonitorSocket> socket, bool peerAllowed,
                            const std::function<bool()>& waitForMore) {
  if (!peerAllowed) {
    Answer(*socket, Type::kRefused, "not the door's user");
    return;
  }
  if (ended_) {
    Answer(*socket, Type::kEnded);
    return;
  }
  // The opening message, read byte by byte up to its end so that nothing after it is taken
  // from the session's stream.
  monitor::Parser parser;
  char byte;
  while (!parser.HasMessage() && !parser.Broken()) {
    const long n = socket->Read(&byte, 1);
    if (n == 1) {
      parser.Feed(std::string_view(&byte, 1));
    } else if (n != MonitorSocket::kWouldBlock || !waitForMore()) {
      return;
    }
  }
  if (parser.Broken()) return;
  // A watching monitor that has just gone (killed, say) must not keep the next one out: what
  // it sent last, its end included, is taken first.
  if (Watched()) session_->Receive();
  const monitor::Message opening = parser.Take();
  if (opening.type != Type::kQuery && opening.type != Type::kAttach) return;
  if (monitor::PayloadVersion(opening.payload) != monitor::kVersion) {
    Answer(*socket, Type::kRefused,
           "this node speaks version " + std::to_string(monitor::kVersion));
    return;
  }
  if (opening.type == Type::kQuery) {
    monitor::Status status;
    status.pid = pid_;
    status.minutesLeft = status_.minutesLeft;
    status.activity = status_.activity;
    status.watched = Watched();
    status.name = status_.name;
    status.node = status_.node;
    Answer(*socket, Type::kStatus, monitor::StatusPayload(status));
    return;
  }
  const std::optional<monitor::Size> size = monitor::ParseAttach(opening.payload);
  if (!size) return;
  if (Watched()) {
    Answer(*socket, Type::kWatched);
    return;
  }
  session_.reset();
  session_.emplace(std::move(socket), *size, video_, console_, nowMs_, keys_);
  session_->Send(Type::kAttached, std::string(1, static_cast<char>(monitor::kVersion)));
  session_->Flush();
  NoteWatch();
}

void MonitorNode::Bell() {
  if (Watched()) session_->Bell();
}

void MonitorNode::End() {
  ended_ = true;
  if (Watched()) session_->End();
}

bool MonitorNode::Flush() {
  if (Watched()) session_->Flush();
  return false;
}

// With no monitor the default interest has no descriptor and no due time.
WaitInterest MonitorNode::Interest() { return Watched() ? session_->Interest() : WaitInterest{}; }

void MonitorNode::Ready(short inEvents, short outEvents) {
  if (Watched()) session_->Ready(inEvents, outEvents);
  NoteWatch();
}

void MonitorNode::NoteWatch() {
  if (Watched() == wasWatched_) return;
  wasWatched_ = Watched();
  if (watchListener_) watchListener_(wasWatched_);
}

}  // namespace platform

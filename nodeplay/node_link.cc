/*
 * Moves framed messages between a non-blocking socket and two buffers: out_ holds bytes the socket
 * has not taken yet, in_ holds parsed messages nobody has taken yet. Sending tries to write at
 * once, and the wait loop finishes the job through Interest and Ready. Once ended_ is set nothing
 * more is read, but in_ can still be emptied with Next.
 */
#include "nodeplay/node_link.h"

namespace nodeplay {

using platform::MonitorSocket;

NodeLink::NodeLink(std::unique_ptr<MonitorSocket> socket) : socket_(std::move(socket)) {}

void NodeLink::Send(Type type, std::string_view payload) {
  if (!Open()) return;
  Append(out_, type, payload);
  WritePending();
}

void NodeLink::SendFramed(std::string_view framed) {
  if (!Open() || framed.empty()) return;
  // Goes behind bytes still waiting, so a message half written is never interrupted by another.
  out_.append(framed);
  WritePending();
}

bool NodeLink::WritePending() {
  while (socket_ && !out_.empty()) {
    const long n = socket_->Write(out_);
    if (n == MonitorSocket::kWouldBlock) break;
    if (n < 0) {
      Close();
      return false;
    }
    // The socket may take only part; the rest stays in front for the next try.
    out_.erase(0, static_cast<size_t>(n));
  }
  return socket_ && !out_.empty();
}

std::optional<Message> NodeLink::Next() {
  if (in_.empty()) {
    Receive();
    if (in_.empty()) return std::nullopt;
  }
  Message message = std::move(in_.front());
  in_.pop_front();
  return message;
}

void NodeLink::Receive() {
  char buffer[4096];
  // Rounds per call, at the most: a peer that sends without end cannot hold the door.
  for (int round = 0; round < 8 && socket_ && !ended_ && in_.size() < kMaxHeld; ++round) {
    const long n = socket_->Read(buffer, sizeof buffer);
    if (n == MonitorSocket::kWouldBlock) return;
    // Only marks the end: messages already in in_ remain for Next.
    if (n < 0) {
      ended_ = true;
      return;
    }
    std::string_view bytes(buffer, static_cast<size_t>(n));
    while (!bytes.empty() && !ended_) {
      bytes.remove_prefix(parser_.Feed(bytes));
      if (parser_.Broken()) {
        ended_ = true;
      } else if (parser_.HasMessage()) {
        Message message = parser_.Take();
        // A leave is not queued. Setting ended_ also stops the loop, so bytes after it in the same
        // read are dropped.
        if (TypeOf(message) == Type::kLeave) {
          peerLeft_ = true;
          ended_ = true;
        } else {
          in_.push_back(std::move(message));
        }
      }
    }
  }
}

void NodeLink::Close() {
  socket_.reset();
  out_.clear();
  ended_ = true;
}

bool NodeLink::Flush() {
  WritePending();
  return false;
}

platform::WaitInterest NodeLink::Interest() {
  platform::WaitInterest interest;
  if (!socket_ || ended_) return interest;
  // With in_ full the link stops asking for input, and unread bytes wait in the socket until Next
  // makes room.
  if (in_.size() < kMaxHeld) interest.in = pollfd{socket_->Fd(), POLLIN, 0};
  if (!out_.empty()) interest.out = pollfd{socket_->Fd(), POLLOUT, 0};
  return interest;
}

void NodeLink::Ready(short inEvents, short outEvents) {
  if (outEvents != 0) WritePending();
  // Any event leads to a read, since a hang-up shows itself there.
  if (inEvents != 0) Receive();
}

}  // namespace nodeplay

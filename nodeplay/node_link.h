#pragma once
// One connection between two nodes, as either node sees it: messages out, written as the
// socket takes them and never blocking the door; messages in, read as they come (the link is
// a wait source, so a node's waits wake for them) and parsed by the bounded parser. A stream
// that breaks the framing, a peer that closes and a leave message all end the link: Open()
// turns false and what came before stays to be taken.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "nodeplay/play_protocol.h"
#include "platform/monitor_socket.h"
#include "platform/wait_source.h"

namespace nodeplay {

class NodeLink : public platform::WaitSource {
 public:
  explicit NodeLink(std::unique_ptr<platform::MonitorSocket> socket);

  bool Open() const { return socket_ != nullptr && !ended_; }
  // The other side said it left (rather than just going).
  bool PeerLeft() const { return peerLeft_; }
  void Send(Type type, std::string_view payload = {});
  // Messages already framed (ScreenSender's).
  void SendFramed(std::string_view framed);
  // The next message that came in, if any.
  std::optional<Message> Next();
  // Reads what is there now.
  void Receive();
  // Tries to write what waits; true while something still does.
  bool WritePending();
  // Closes the link (what waits to be written is dropped).
  void Close();

  bool Flush() override;
  platform::WaitInterest Interest() override;
  void Ready(short inEvents, short outEvents) override;
  int Fd() const { return socket_ ? socket_->Fd() : -1; }

 private:
  // Messages held unread, at the most: past it the link reads no more until they are taken.
  static constexpr size_t kMaxHeld = 256;

  std::unique_ptr<platform::MonitorSocket> socket_;
  platform::monitor::Parser parser_ = MakeParser();
  std::deque<Message> in_;
  std::string out_;
  bool ended_ = false;
  bool peerLeft_ = false;
};

}  // namespace nodeplay

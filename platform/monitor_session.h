#pragma once
// A sysop's monitor attached to this node: its terminal is fed as the sysop's terminal is, by
// a renderer of its own (changed cells only, at the monitor terminal's size), and what its
// terminal sends is decoded by a key decoder of its own into the local key queue, so that its
// keys act as the local keyboard's. F4 is refused with a beep: there is no console at the
// monitor to lend to a shell. Output the monitor has not taken yet holds back the next
// rendering, never the door; video memory keeps every change, so the next one catches up.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "link/monitor_protocol.h"
#include "platform/monitor_socket.h"
#include "platform/sysop_screen.h"
#include "codec/terminal_keys.h"
#include "platform/wait_source.h"

namespace platform {

class MonitorSession {
 public:
  using KeySink = std::function<void(std::string_view keys)>;

  // nowMs: the steady clock of the key decoder's waits; keys: the local key queue.
  MonitorSession(std::unique_ptr<MonitorSocket> socket, monitor::Size size,
                 const VideoMemory& video, const TextConsole& console,
                 std::function<int64_t()> nowMs, KeySink keys);

  bool Attached() const { return socket_ != nullptr; }
  // Sends what changed on the screen since the last time, and a bell when one rang.
  void Flush();
  // Takes what the monitor sent: keys, a new size, a detach; the monitor's going away ends
  // the session.
  void Receive();
  WaitInterest Interest() const;
  void Ready(short inEvents, short outEvents);
  void Bell() { bell_ = true; }
  // Sends a message at once (ahead of the screen's next changes).
  void Send(monitor::Type type, std::string_view payload = {});
  // The call is over: the last screen, then the end; the session closes once that has gone.
  void End();
  // Writes what waits; true while something still waits.
  bool WritePending();
  int Fd() const { return socket_ ? socket_->Fd() : -1; }
  void Close();

 private:
  void Handle(const monitor::Message& message);
  void PassKeys();

  std::unique_ptr<MonitorSocket> socket_;
  SysopScreen screen_;
  TerminalKeys keys_;
  KeySink sink_;
  monitor::Parser parser_;
  std::string pending_;  // framed output not yet taken by the monitor
  std::string render_;
  bool bell_ = false;
  bool ending_ = false;
};

}  // namespace platform

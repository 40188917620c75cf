#include "platform/monitor_client.h"

#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/hangup.h"
#include "platform/linux_signals.h"
#include "platform/monitor_listing.h"
#include "platform/monitor_screen_filter.h"
#include "platform/terminal_mode.h"

namespace platform {
namespace {

// Bounds the sending of a query and the wait for its answer separately. ListNodes asks one node
// after another, so three nodes that take the query but stay silent hold up the listing for about
// three seconds.
constexpr int kAnswerMs = 1000;
constexpr int kAttachMs = 3000;
// Keys the node has not taken yet, at the most; beyond it typing is dropped.
constexpr size_t kMaxPendingKeys = 64 * 1024;

// Loops because write() may take only part of the bytes. An interrupted call is tried again; after
// any other failure the rest is dropped without a report. While attached, Run learns of a terminal
// that has gone from its reads and the hang-up flag, not from here.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Messages go out in the terminal's own modes, which turn a line feed into CR LF.
void Say(const std::string& line) { WriteAll(STDOUT_FILENO, line + "\n"); }

// A caller's name as the terminal shows it: code page 437 in UTF-8, control bytes as glyphs.
std::string Shown(std::string_view name) {
  std::string out;
  for (char c : name) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

// A folder's name as the terminal may show it: through the filter of the node's screen, so
// that a folder named with escape sequences cannot act on the sysop's terminal.
std::string Filtered(std::string_view text) {
  MonitorScreenFilter filter;
  std::string out;
  filter.Feed(text, out);
  return out;
}

std::string Padded(std::string text, size_t width, bool right = false) {
  // Widths count characters, not the bytes of their UTF-8.
  size_t shown = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: é is C3 A9, where C3
  // counts and A9 does not, so two bytes make one column.
  for (unsigned char c : text) shown += (c & 0xC0) != 0x80;
  // Longer text is not cut, so the columns after it shift right. Without this test the subtraction
  // below would wrap around.
  if (shown >= width) return text;
  const std::string blanks(width - shown, ' ');
  return right ? blanks + text : text + blanks;
}

void ShowListing(const std::string& folder, const std::vector<NodeListing>& nodes) {
  Say(" Running nodes of " + Filtered(folder) + ":");
  Say("   #  " + Padded("Caller", 26) + Padded("Left", 8, true) + "  " + Padded("Doing", 8) +
      Padded("Process", 8, true));
  for (size_t i = 0; i < nodes.size(); ++i) {
    const NodeListing& node = nodes[i];
    std::string line = Padded(std::to_string(i + 1), 4, true) + "  ";
    if (!node.answered) {
      line += "(not answering)";
    } else {
      line += Padded(Shown(node.status.name), 26) +
              Padded(std::to_string(node.status.minutesLeft) + " min", 8, true) + "  " +
              Padded(ActivityWord(node.status.activity), 8) +
              Padded(std::to_string(node.status.pid), 8, true);
      if (node.status.watched) line += "  watched";
    }
    Say(line);
  }
}

// The node the sysop picks; 0 to quit.
size_t Choose(size_t count) {
  char line[64];
  while (true) {
    const std::string prompt =
        " Watch which node? (1-" + std::to_string(count) + ", Enter to quit) ";
    WriteAll(STDOUT_FILENO, prompt);
    // End of input quits like an empty line; asking again would never end.
    if (std::fgets(line, sizeof line, stdin) == nullptr) return 0;
    const std::string answer(line);
    if (answer.find_first_not_of(" \r\n") == std::string::npos) return 0;
    char* end = nullptr;
    const long n = std::strtol(line, &end, 10);
    // Text after the number is refused as well: with three nodes, "2 " gives 2, while "2x", "0"
    // and "4" bring the question again.
    if (n >= 1 && static_cast<size_t>(n) <= count &&
        std::string_view(end).find_first_not_of(" \r\n") == std::string_view::npos) {
      return static_cast<size_t>(n);
    }
  }
}

// A size of zero columns or rows counts as unknown, like a failed ioctl; the caller then gets the
// default values of monitor::Size.
monitor::Size TerminalSize(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    return {size.ws_col, size.ws_row};
  }
  return {};
}

// kLost covers both a closed connection and a stream the parser cannot follow, and is the one
// outcome that Watch turns into exit code 1.
enum class Outcome { kDetached, kEnded, kLost, kTerminalGone };

// Attached: the node's screen to the terminal, the terminal's keys to the node.
class Relay {
 public:
  Relay(int node, int terminal, TerminalMode& mode)
      : node_(node), terminal_(terminal), mode_(mode) {}

  Outcome Run() {
    std::vector<char> buffer(8192);
    while (true) {
      if (HangupSignalled()) return Outcome::kTerminalGone;
      // Back from a stop: raw again, and the resize that comes with it repaints the screen.
      if (TakeContinueSignal()) mode_.Reenter();
      if (TakeResizeSignal())
        Queue(monitor::Type::kResize, monitor::ResizePayload(TerminalSize(terminal_)));
      pollfd fds[2] = {{terminal_, POLLIN, 0},
                       {node_, static_cast<short>(POLLIN | (keys_.empty() ? 0 : POLLOUT)), 0}};
      if (::poll(fds, 2, -1) < 0) continue;  // a signal: looked at above
      if (fds[1].revents & POLLOUT) SendKeys();
      if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::recv(node_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return Outcome::kLost;
        if (n > 0 && Screen(std::string_view(buffer.data(), static_cast<size_t>(n)))) {
          return ended_ ? Outcome::kEnded : Outcome::kLost;
        }
      }
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::read(terminal_, buffer.data(), buffer.size());
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return Outcome::kTerminalGone;
        if (n > 0 && Keys(std::string_view(buffer.data(), static_cast<size_t>(n)))) {
          Queue(monitor::Type::kDetach, {});
          SendAll(node_, keys_, 500);
          return Outcome::kDetached;
        }
      }
    }
  }

 private:
  // What the node sent; true when the watch is over (the call ended, or the stream broke).
  bool Screen(std::string_view bytes) {
    // One read may hold several messages or only a part of one. Feed tells how many bytes it took,
    // and a finished message is taken out before the rest is fed; an unfinished one stays in
    // parser_ until the next read. Types other than the two below are passed over.
    while (!bytes.empty()) {
      bytes.remove_prefix(parser_.Feed(bytes));
      if (parser_.Broken()) return true;
      if (!parser_.HasMessage()) continue;
      const monitor::Message message = parser_.Take();
      if (message.type == monitor::Type::kScreen) {
        shown_.clear();
        filter_.Feed(message.payload, shown_);
        WriteAll(STDOUT_FILENO, shown_);
      } else if (message.type == monitor::Type::kEnded) {
        ended_ = true;
        return true;
      }
    }
    return false;
  }
  // What the sysop typed; true at the detach key (what came before it still goes).
  bool Keys(std::string_view bytes) {
    const size_t detach = bytes.find(kDetachKey);
    // Without a detach key find() gives npos, and substr() takes the whole text. With "ab",
    // Ctrl-], "c" only "ab" is queued, and the "c" is dropped.
    if (detach != 0) Queue(monitor::Type::kKeys, bytes.substr(0, detach));
    if (!keys_.empty()) SendKeys();
    return detach != std::string_view::npos;
  }
  // Adds a message whole or not at all, so dropping never cuts a frame in two. The limit is tested
  // before adding, so one addition may carry the buffer past it.
  void Queue(monitor::Type type, std::string_view payload) {
    if (keys_.size() > kMaxPendingKeys) return;
    if (type == monitor::Type::kKeys) {
      monitor::AppendChunks(keys_, type, payload);
    } else {
      monitor::AppendMessage(keys_, type, payload);
    }
  }
  // Sends what the socket takes now and keeps the rest, which Run offers again at the next
  // POLLOUT. A failure is not reported here: Run finds a broken connection when it receives.
  // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
  void SendKeys() {
    const ssize_t n = ::send(node_, keys_.data(), keys_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) keys_.erase(0, static_cast<size_t>(n));
  }

  int node_;
  int terminal_;
  TerminalMode& mode_;
  monitor::Parser parser_;
  MonitorScreenFilter filter_;
  std::string keys_;  // framed, not yet taken by the node
  std::string shown_;
  bool ended_ = false;
};

// Nodes of another user are out of sight: the sysop is told whose they are.
void SayWhoseNodes(const std::string& door) {
  const WatchableUsers users = WatchableUsersOf(door);
  for (const std::string& folder : NodeFolders(door, std::getenv("XDG_RUNTIME_DIR"))) {
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || users.MayOwn(st.st_uid)) continue;
    const passwd* user = ::getpwuid(st.st_uid);
    const std::string name = Filtered(user != nullptr ? user->pw_name : std::to_string(st.st_uid));
    if (users.monitor == 0) {
      Say(" " + Filtered(folder) + " belongs to " + name +
          ", neither root nor the door folder's owner: its nodes are not trusted.");
    } else {
      Say(" Its nodes are watched as the user " + name + " (the door's) or as root.");
    }
    return;
  }
}

int Watch(size_t number, const NodeListing& listing) {
  const std::string which = "Node " + std::to_string(number);
  if (!::isatty(STDIN_FILENO)) {
    Say(" Watching a node needs a terminal.");
    return 1;
  }
  bool notAnswering = false;
  const int fd = ConnectNode(listing.socket, &notAnswering);
  if (fd < 0) {
    Say(" " + which + (notAnswering ? " does not answer." : " has ended."));
    return 1;
  }
  std::string attach;
  monitor::AppendMessage(attach, monitor::Type::kAttach,
                         monitor::AttachPayload(TerminalSize(STDIN_FILENO)));
  monitor::Parser parser;
  std::optional<monitor::Message> answer;
  if (SendAll(fd, attach, kAttachMs)) answer = ReadMessage(fd, parser, kAttachMs);
  const monitor::Type type = answer ? answer->type : monitor::Type::kDetach;
  if (type != monitor::Type::kAttached) {
    ::close(fd);
    if (type == monitor::Type::kWatched) {
      Say(" " + which + " is watched by another monitor.");
    } else if (type == monitor::Type::kRefused) {
      Say(" " + which + " refused: " + Shown(answer->payload));
    } else if (type == monitor::Type::kEnded) {
      Say(" The call on " + which + " has ended.");
      return 0;
    } else {
      Say(" " + which + " does not answer.");
    }
    return 1;
  }
  const std::string name = listing.answered ? ", " + Shown(listing.status.name) : "";
  Say(" Watching " + which + name + ". Ctrl-] leaves the node running.");

  TerminalMode mode(STDIN_FILENO, false);
  mode.Enter();
  Relay relay(fd, STDIN_FILENO, mode);
  const Outcome outcome = relay.Run();
  // Below the node's 25 rows, in the terminal's own colours.
  mode.Leave("\x1b[25;1H\r\n");
  ::close(fd);
  switch (outcome) {
    case Outcome::kDetached:
      Say(" Left " + which + "; the call goes on.");
      return 0;
    case Outcome::kEnded:
      Say(" The call on " + which + " has ended.");
      return 0;
    case Outcome::kLost:
      Say(" " + which + " has gone.");
      return 1;
    case Outcome::kTerminalGone:
      break;
  }
  return 0;
}

}  // namespace

int RunMonitor(int node) {
  SignalHandlers signals;
  const std::string door = RealFolder(".");
  const std::vector<NodeListing> nodes =
      door.empty() ? std::vector<NodeListing>{}
                   : ListNodes(door, std::getenv("XDG_RUNTIME_DIR"), kAnswerMs);
  if (nodes.empty()) {
    Say(" No node of " + (door.empty() ? std::string(".") : Filtered(door)) + " is running.");
    if (!door.empty()) SayWhoseNodes(door);
    return 1;
  }
  size_t chosen = static_cast<size_t>(node);
  if (node <= 0) {
    ShowListing(door, nodes);
    chosen = Choose(nodes.size());
    if (chosen == 0) return 0;
  }
  if (chosen > nodes.size()) {
    Say(" There is no node " + std::to_string(node) + " of " + Filtered(door) + ".");
    return 1;
  }
  return Watch(chosen, nodes[chosen - 1]);
}

}  // namespace platform

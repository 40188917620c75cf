#pragma once
// What a sysop's monitor and a running node say to each other over the node's Unix socket:
// framed messages, each a type byte, a payload length (two bytes, high byte first) and the
// payload. The parser is pure and bounded: it holds at most one message and refuses a type it
// does not know or a payload longer than kMaxPayload, after which the stream is unusable.
//
// A connection opens with one message from the monitor: a query (the node answers with its
// status and closes) or an attach with the monitor terminal's size (the node answers attached,
// watched or refused). Attached, the monitor sends the bytes its terminal sends and its new
// size; the node sends the bytes that bring the monitor's terminal up to date and, at the end
// of the call, ended. Both opening messages carry the protocol's version; a node refuses
// another one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::monitor {

inline constexpr uint8_t kVersion = 2;
inline constexpr size_t kHeaderSize = 3;
inline constexpr size_t kMaxPayload = 4096;
// A caller's name as the status carries it, at most.
inline constexpr size_t kMaxName = 80;

enum class Type : uint8_t {
  // monitor to node
  kQuery = 'Q',   // version
  kAttach = 'A',  // version, columns, rows
  kKeys = 'K',    // bytes the monitor's terminal sent
  kResize = 'Z',  // columns, rows
  kDetach = 'D',  // nothing
  // node to monitor
  kStatus = 'S',    // version, process id, minutes left, activity, watched, node, name
  kAttached = 'O',  // version
  kWatched = 'W',   // nothing: another monitor watches this node
  kRefused = 'R',   // a reason, as text
  kScreen = 'V',    // terminal bytes
  kEnded = 'E',     // nothing: the call is over
};

bool KnownType(uint8_t type);

struct Message {
  Type type = Type::kDetach;
  std::string payload;
};

// Appends one message; a payload over kMaxPayload is cut there (use AppendChunks for bytes
// of any length).
void AppendMessage(std::string& out, Type type, std::string_view payload = {});
// The same for another protocol on this framing, whose type is a byte of its own.
void AppendFrame(std::string& out, uint8_t type, std::string_view payload = {});
// Appends bytes as as many messages of that type as they need.
void AppendChunks(std::string& out, Type type, std::string_view bytes);

class Parser {
 public:
  // known: the types this stream may carry (another protocol on the same framing has its own).
  explicit Parser(bool (*known)(uint8_t type) = KnownType) : known_(known) {}
  // Takes bytes until one message is complete (or the stream proves broken) and returns how
  // many it took; the caller feeds the rest after taking the message.
  size_t Feed(std::string_view bytes);
  bool HasMessage() const { return complete_; }
  // The complete message; the parser then waits for the next one.
  Message Take();
  bool Broken() const { return broken_; }

 private:
  uint8_t header_[kHeaderSize] = {};
  size_t headerHave_ = 0;
  size_t length_ = 0;
  Message message_;
  bool complete_ = false;
  bool broken_ = false;
  bool (*known_)(uint8_t type);
};

// What a caller is doing, as the listing shows it.
enum class Activity : uint8_t { kMenu = 0, kGame = 1, kChat = 2, kPaging = 3 };

struct Status {
  uint32_t pid = 0;
  int minutesLeft = 0;
  Activity activity = Activity::kMenu;
  bool watched = false;
  int node = 0;      // the BBS's node number (0-65535), 0 when none was given
  std::string name;  // code page 437, at most kMaxName bytes
};

struct Size {
  int columns = 80;
  int rows = 25;
};

std::string StatusPayload(const Status& status);
std::optional<Status> ParseStatus(std::string_view payload);
std::string AttachPayload(const Size& size);
// The version of an attach or a query; nothing when the payload is too short.
std::optional<uint8_t> PayloadVersion(std::string_view payload);
std::optional<Size> ParseAttach(std::string_view payload);
std::string ResizePayload(const Size& size);
std::optional<Size> ParseResize(std::string_view payload);

}  // namespace platform::monitor

/*
 * Builds and reads the messages of the monitor link. A frame is a type byte, a 16-bit length with
 * the high byte first, and the payload. Frames are appended to a string, and Parser puts them
 * together again from pieces of any size, one message at a time. The payload functions come in
 * pairs that must keep the same byte layout; their parsers give nullopt for a wrong length,
 * version or value.
 */
#include "link/monitor_protocol.h"

#include <algorithm>

namespace platform::monitor {
namespace {

// A terminal this size or larger is no terminal.
constexpr int kMaxDimension = 4096;

void Put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value & 0xFF));
}

uint16_t Get16(std::string_view bytes, size_t at) {
  // Each byte passes through uint8_t, since a char may be signed and one from 0x80 up would
  // otherwise spoil the sum.
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) << 8 |
                               static_cast<uint8_t>(bytes[at + 1]));
}

void PutSize(std::string& out, const Size& size) {
  Put16(out, static_cast<uint16_t>(std::clamp(size.columns, 0, 0xFFFF)));
  Put16(out, static_cast<uint16_t>(std::clamp(size.rows, 0, 0xFFFF)));
}

std::optional<Size> GetSize(std::string_view bytes, size_t at) {
  // The size must be the last thing in the payload, so extra bytes are refused as well as missing
  // ones. This also keeps the reads below in range.
  if (bytes.size() != at + 4) return std::nullopt;
  Size size{Get16(bytes, at), Get16(bytes, at + 2)};
  if (size.columns < 1 || size.rows < 1 || size.columns >= kMaxDimension ||
      size.rows >= kMaxDimension) {
    return std::nullopt;
  }
  return size;
}

}  // namespace

bool KnownType(uint8_t type) {
  // With no default label a compiler can warn when a new Type is not listed here. A number that is
  // no Type falls through to false.
  switch (static_cast<Type>(type)) {
    case Type::kQuery:
    case Type::kAttach:
    case Type::kKeys:
    case Type::kResize:
    case Type::kDetach:
    case Type::kStatus:
    case Type::kAttached:
    case Type::kWatched:
    case Type::kRefused:
    case Type::kScreen:
    case Type::kEnded:
      return true;
  }
  return false;
}

void AppendMessage(std::string& out, Type type, std::string_view payload) {
  AppendFrame(out, static_cast<uint8_t>(type), payload);
}

void AppendFrame(std::string& out, uint8_t type, std::string_view payload) {
  // Anything beyond kMaxPayload is cut off without a sign, so longer data has to go through
  // AppendChunks.
  payload = payload.substr(0, kMaxPayload);
  out.push_back(static_cast<char>(type));
  Put16(out, static_cast<uint16_t>(payload.size()));
  out.append(payload);
}

void AppendChunks(std::string& out, Type type, std::string_view bytes) {
  // Empty input appends no message at all, not an empty one.
  while (!bytes.empty()) {
    AppendMessage(out, type, bytes.substr(0, kMaxPayload));
    bytes.remove_prefix(std::min(bytes.size(), kMaxPayload));
  }
}

// Stops after one whole message and returns how many bytes it used. The caller must Take that
// message before feeding the rest, as nothing more is accepted while one is waiting. After a bad
// header the parser stays broken; Take does not clear that.
size_t Parser::Feed(std::string_view bytes) {
  size_t taken = 0;
  while (taken < bytes.size() && !complete_ && !broken_) {
    if (headerHave_ < kHeaderSize) {
      header_[headerHave_++] = static_cast<uint8_t>(bytes[taken++]);
      if (headerHave_ < kHeaderSize) continue;
      // The bytes 01 02 give a length of 258.
      length_ = static_cast<size_t>(header_[1]) << 8 | header_[2];
      if (!known_(header_[0]) || length_ > kMaxPayload) {
        broken_ = true;
        break;
      }
      message_.type = static_cast<Type>(header_[0]);
      message_.payload.clear();
    } else {
      const size_t n = std::min(length_ - message_.payload.size(), bytes.size() - taken);
      message_.payload.append(bytes.substr(taken, n));
      taken += n;
    }
    // Checked right after the header too, so a message with an empty payload is complete without
    // waiting for another byte.
    complete_ = headerHave_ == kHeaderSize && message_.payload.size() == length_;
  }
  return taken;
}

Message Parser::Take() {
  Message message = std::move(message_);
  message_ = Message{};
  complete_ = false;
  headerHave_ = 0;
  length_ = 0;
  return message;
}

std::string StatusPayload(const Status& status) {
  std::string out;
  out.push_back(static_cast<char>(kVersion));
  // The process number goes out with its highest byte first: 0x01020304 becomes 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>(status.pid >> shift & 0xFF));
  }
  // A negative number of minutes travels as two's complement, so -1 is FF FF, and ParseStatus gets
  // it back through int16_t.
  Put16(out,
        static_cast<uint16_t>(static_cast<int16_t>(std::clamp(status.minutesLeft, -32768, 32767))));
  out.push_back(static_cast<char>(status.activity));
  out.push_back(status.watched ? 1 : 0);
  Put16(out, static_cast<uint16_t>(std::clamp(status.node, 0, 65535)));
  // The name has no length of its own: it is whatever follows the fixed part, so it has to stay
  // last.
  out.append(std::string_view(status.name).substr(0, kMaxName));
  return out;
}

std::optional<Status> ParseStatus(std::string_view payload) {
  // 11 bytes: version at 0, pid at 1 to 4, minutes at 5 and 6, activity at 7, watched at 8, node
  // at 9 and 10. The name starts at 11 and may be empty.
  constexpr size_t kFixed = 1 + 4 + 2 + 1 + 1 + 2;
  if (payload.size() < kFixed || payload.size() > kFixed + kMaxName) return std::nullopt;
  if (static_cast<uint8_t>(payload[0]) != kVersion) return std::nullopt;
  Status status;
  for (size_t i = 1; i <= 4; ++i) status.pid = status.pid << 8 | static_cast<uint8_t>(payload[i]);
  status.minutesLeft = static_cast<int16_t>(Get16(payload, 5));
  const uint8_t activity = static_cast<uint8_t>(payload[7]);
  // Takes kPaging as the highest Activity; a value added after it would be refused until this line
  // changes.
  if (activity > static_cast<uint8_t>(Activity::kPaging)) return std::nullopt;
  status.activity = static_cast<Activity>(activity);
  if (static_cast<uint8_t>(payload[8]) > 1) return std::nullopt;
  status.watched = payload[8] == 1;
  status.node = Get16(payload, 9);
  status.name = std::string(payload.substr(kFixed));
  return status;
}

// For 80 columns and 24 rows the version byte is followed by 00 50 00 18.
std::string AttachPayload(const Size& size) {
  std::string out(1, static_cast<char>(kVersion));
  PutSize(out, size);
  return out;
}

std::optional<uint8_t> PayloadVersion(std::string_view payload) {
  if (payload.empty()) return std::nullopt;
  return static_cast<uint8_t>(payload[0]);
}

std::optional<Size> ParseAttach(std::string_view payload) {
  // An empty payload has no version, and an empty optional differs from any value, so it is
  // refused here as well.
  if (PayloadVersion(payload) != kVersion) return std::nullopt;
  return GetSize(payload, 1);
}

std::string ResizePayload(const Size& size) {
  std::string out;
  PutSize(out, size);
  return out;
}

// A resize carries no version byte, so the size starts at 0, not at 1 as in an attach.
std::optional<Size> ParseResize(std::string_view payload) { return GetSize(payload, 0); }

}  // namespace platform::monitor

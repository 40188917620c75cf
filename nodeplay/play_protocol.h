#pragma once
// What two nodes of the door say to each other when their callers play one game: framed as the
// sysop's monitor frames its messages (a type byte, a two-byte length, the payload; at most
// platform::monitor::kMaxPayload bytes), parsed by the same bounded parser with this
// protocol's own types.
//
// A connection opens with one message from the node that connects: a question (the waiting
// node answers with its offer and closes) or a join with the joining caller's name (answered
// with go, or taken when another caller got there first or the wait is over). After go, the
// hosting node sends the screen's changed cells and its cursor, and the result for the
// joining caller; the joining node sends its caller's keys. Either side says leave before it
// closes; a connection that closes without it is a leaving all the same.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/monitor_protocol.h"

namespace nodeplay {

inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kMaxName = 80;
// Cells in one cells message, at the most: one row.
inline constexpr int kMaxCells = 80;
// The rows the game's screen takes on both nodes (the status line stays each node's own).
inline constexpr int kRows = 24;
inline constexpr int kColumns = 80;

enum class Type : uint8_t {
  kAsk = 'a',     // joiner to waiter: version. Answered with an offer.
  kOffer = 'o',   // version, variant, seconds waited (4 bytes), name
  kJoin = 'j',    // version, name
  kGo = 'g',      // version, variant, name of the waiting caller
  kTaken = 't',   // a reason, as text
  kCells = 'c',   // row, column, then character and attribute of each cell
  kCursor = 'p',  // column, row
  kKeys = 'k',    // the joining caller's keys, code page 437
  kResult = 'r',  // what the joining caller's record gets: won (0 or 1), points, other left
  kLeave = 'x',   // the sender's caller has left the game
};

bool KnownType(uint8_t type);

using Message = platform::monitor::Message;
inline Type TypeOf(const Message& message) { return static_cast<Type>(message.type); }
inline platform::monitor::Parser MakeParser() { return platform::monitor::Parser(KnownType); }
void Append(std::string& out, Type type, std::string_view payload = {});

struct Offer {
  uint8_t variant = 0;  // 0 backgammon, 1 acey-deucey
  uint32_t waitedSeconds = 0;
  std::string name;
};
std::string OfferPayload(const Offer& offer);
std::optional<Offer> ParseOffer(std::string_view payload);

std::string AskPayload();
std::string JoinPayload(std::string_view name);
// The joining caller's name; nothing for another version or a name that is too long.
std::optional<std::string> ParseJoin(std::string_view payload);
// An ask of this version.
bool ParseAsk(std::string_view payload);

struct Go {
  uint8_t variant = 0;
  std::string name;
};
std::string GoPayload(const Go& go);
std::optional<Go> ParseGo(std::string_view payload);

struct CellRun {
  int row = 1;                                     // 1-24
  int column = 1;                                  // 1-80; the run stays on its row
  std::vector<std::pair<uint8_t, uint8_t>> cells;  // character, attribute
};
std::string CellsPayload(const CellRun& run);
std::optional<CellRun> ParseCells(std::string_view payload);

struct Cursor {
  int column = 1, row = 1;
};
std::string CursorPayload(const Cursor& cursor);
std::optional<Cursor> ParseCursor(std::string_view payload);

struct Result {
  bool won = false;
  uint8_t points = 1;      // 1-3 for a win
  bool otherLeft = false;  // won because the host's caller left the game
};
std::string ResultPayload(const Result& result);
std::optional<Result> ParseResult(std::string_view payload);

}  // namespace nodeplay

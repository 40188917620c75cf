/*
 * Builds and reads the payloads of the messages two nodes exchange over a game. The builders write
 * fixed byte layouts and cut names to the bound; the parsers check the size before they read a
 * field and return nothing when a check fails. Ask, offer, join and go open with a version byte,
 * while cells, cursor and result carry none. Append wraps a payload in a frame, and KnownType
 * decides which frame types the receiving parser accepts.
 */
#include "nodeplay/play_protocol.h"

namespace nodeplay {
namespace {

bool Versioned(std::string_view payload) {
  return !payload.empty() && static_cast<uint8_t>(payload[0]) == kVersion;
}

bool ValidVariant(uint8_t variant) { return variant <= 1; }

// A name goes onto callers' screens: no control character may come with it.
bool PrintableName(std::string_view name) {
  // Bytes 128 to 254 pass, so high characters in a name survive. An empty name passes too; a
  // caller that needs a name has to check the size itself.
  for (const char c : name) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (byte < 32 || byte == 127 || byte == 255) return false;
  }
  return true;
}

}  // namespace

bool KnownType(uint8_t type) {
  // A new Type must be added here as well, or the parser that MakeParser builds on this function
  // refuses its frames.
  switch (static_cast<Type>(type)) {
    case Type::kAsk:
    case Type::kOffer:
    case Type::kJoin:
    case Type::kGo:
    case Type::kTaken:
    case Type::kCells:
    case Type::kCursor:
    case Type::kKeys:
    case Type::kResult:
    case Type::kLeave:
      return true;
  }
  return false;
}

void Append(std::string& out, Type type, std::string_view payload) {
  platform::monitor::AppendFrame(out, static_cast<uint8_t>(type), payload);
}

std::string OfferPayload(const Offer& offer) {
  std::string out(1, static_cast<char>(kVersion));
  // The variant goes out unchecked; ParseOffer on the other node refuses anything above 1.
  out.push_back(static_cast<char>(offer.variant));
  // High byte first: 70000 is 0x00011170 and goes out as 00 01 11 70.
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>(offer.waitedSeconds >> shift & 0xFF));
  }
  // A longer name has to be cut here, because ParseOffer refuses the whole offer when the name
  // exceeds kMaxName.
  out.append(std::string_view(offer.name).substr(0, kMaxName));
  return out;
}

std::optional<Offer> ParseOffer(std::string_view payload) {
  constexpr size_t kFixed = 1 + 1 + 4;
  // Accepts 6 to 86 bytes; exactly 6 is an offer with an empty name.
  if (!Versioned(payload) || payload.size() < kFixed || payload.size() > kFixed + kMaxName) {
    return std::nullopt;
  }
  Offer offer;
  offer.variant = static_cast<uint8_t>(payload[1]);
  if (!ValidVariant(offer.variant)) return std::nullopt;
  for (size_t i = 2; i < 6; ++i) {
    // Each turn moves the earlier bytes up by eight bits, so 00 01 11 70 gives 0, 1, 273 and then
    // 70000. This relies on waitedSeconds starting at 0.
    offer.waitedSeconds = offer.waitedSeconds << 8 | static_cast<uint8_t>(payload[i]);
  }
  offer.name = std::string(payload.substr(kFixed));
  if (!PrintableName(offer.name)) return std::nullopt;
  return offer;
}

std::string AskPayload() { return std::string(1, static_cast<char>(kVersion)); }

bool ParseAsk(std::string_view payload) { return payload.size() == 1 && Versioned(payload); }

std::string JoinPayload(std::string_view name) {
  return std::string(1, static_cast<char>(kVersion)) + std::string(name.substr(0, kMaxName));
}

std::optional<std::string> ParseJoin(std::string_view payload) {
  // A lone version byte is a join without a name and is refused, since WaitingOffer reads an empty
  // opponent as not being paired.
  if (!Versioned(payload) || payload.size() < 2 || payload.size() > 1 + kMaxName) {
    return std::nullopt;
  }
  if (!PrintableName(payload.substr(1))) return std::nullopt;
  return std::string(payload.substr(1));
}

std::string GoPayload(const Go& go) {
  std::string out(1, static_cast<char>(kVersion));
  out.push_back(static_cast<char>(go.variant));
  out.append(std::string_view(go.name).substr(0, kMaxName));
  return out;
}

std::optional<Go> ParseGo(std::string_view payload) {
  if (!Versioned(payload) || payload.size() < 2 || payload.size() > 2 + kMaxName) {
    return std::nullopt;
  }
  Go go;
  go.variant = static_cast<uint8_t>(payload[1]);
  if (!ValidVariant(go.variant)) return std::nullopt;
  go.name = std::string(payload.substr(2));
  if (!PrintableName(go.name)) return std::nullopt;
  return go;
}

std::string CellsPayload(const CellRun& run) {
  std::string out;
  out.push_back(static_cast<char>(run.row));
  out.push_back(static_cast<char>(run.column));
  for (const auto& [ch, attr] : run.cells) {
    out.push_back(static_cast<char>(ch));
    out.push_back(static_cast<char>(attr));
  }
  return out;
}

std::optional<CellRun> ParseCells(std::string_view payload) {
  // Two bytes of position, then two for each cell: the size is even, and 4 is a run of one cell.
  if (payload.size() < 4 || payload.size() % 2 != 0) return std::nullopt;
  CellRun run;
  run.row = static_cast<uint8_t>(payload[0]);
  run.column = static_cast<uint8_t>(payload[1]);
  // The position takes one pair, so 8 bytes make 3 cells.
  const int count = static_cast<int>(payload.size() / 2 - 1);
  // The last cell stands at column + count - 1: three cells from column 78 end at 80 and pass,
  // from 79 they would end at 81. Code that writes the run to a screen relies on this bound.
  if (run.row < 1 || run.row > kRows || run.column < 1 || count > kMaxCells ||
      run.column + count - 1 > kColumns) {
    return std::nullopt;
  }
  for (size_t i = 2; i < payload.size(); i += 2) {
    run.cells.emplace_back(static_cast<uint8_t>(payload[i]), static_cast<uint8_t>(payload[i + 1]));
  }
  return run;
}

std::string CursorPayload(const Cursor& cursor) {
  // Column comes first here, while a cells payload starts with the row.
  return {static_cast<char>(cursor.column), static_cast<char>(cursor.row)};
}

std::optional<Cursor> ParseCursor(std::string_view payload) {
  if (payload.size() != 2) return std::nullopt;
  Cursor cursor{static_cast<uint8_t>(payload[0]), static_cast<uint8_t>(payload[1])};
  if (cursor.column < 1 || cursor.column > kColumns || cursor.row < 1 || cursor.row > kRows) {
    return std::nullopt;
  }
  return cursor;
}

std::string ResultPayload(const Result& result) {
  return {static_cast<char>(result.won ? 1 : 0), static_cast<char>(result.points),
          static_cast<char>(result.otherLeft ? 1 : 0)};
}

std::optional<Result> ParseResult(std::string_view payload) {
  if (payload.size() != 3) return std::nullopt;
  const uint8_t won = static_cast<uint8_t>(payload[0]);
  const uint8_t points = static_cast<uint8_t>(payload[1]);
  const uint8_t left = static_cast<uint8_t>(payload[2]);
  if (won > 1 || left > 1 || (won == 1 && (points < 1 || points > 3))) return std::nullopt;
  // A loss reads as 1 point with otherLeft false, whatever valid bytes came: 0, 9, 1 becomes
  // {false, 1, false}. With the check above, points is thus within 1 to 3 for every result
  // returned.
  return Result{won == 1, won == 1 ? points : uint8_t{1}, won == 1 && left == 1};
}

}  // namespace nodeplay

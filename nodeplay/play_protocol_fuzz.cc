// The node-to-node protocol on any bytes: a node that sends anything, cut in pieces of every
// size. The link never holds more than its bound, every message it hands on is of a known type
// and bounded, every payload reader reads without harm (a cells run stays on rows 1-24 and
// columns 1-80), and the key filter lets through no control character but Enter and
// Backspace and no escape sequence but the four arrows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "nodeplay/key_filter.h"
#include "nodeplay/node_link.h"
#include "nodeplay/play_protocol.h"
#include "platform/fake_monitor_socket.h"
#include "platform/fuzz_input.h"

namespace {

using platform::FuzzCheck;
using namespace nodeplay;

void CheckKeys(const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(keys[i]);
    if (b == 27) {
      FuzzCheck(i + 2 < keys.size() && keys[i + 1] == '[' && keys[i + 2] >= 'A' &&
                keys[i + 2] <= 'D');
      i += 2;
      continue;
    }
    FuzzCheck(b == 13 || b == 8 || (b >= 32 && b != 127 && b != 0));
  }
}

void ReadPayload(const Message& m, KeyFilter& filter) {
  FuzzCheck(KnownType(static_cast<uint8_t>(m.type)));
  FuzzCheck(m.payload.size() <= platform::monitor::kMaxPayload);
  switch (TypeOf(m)) {
    case Type::kCells:
      if (const auto run = ParseCells(m.payload)) {
        FuzzCheck(run->row >= 1 && run->row <= kRows && run->column >= 1);
        FuzzCheck(run->column + static_cast<int>(run->cells.size()) - 1 <= kColumns);
        FuzzCheck(!run->cells.empty());
      }
      break;
    case Type::kCursor:
      if (const auto c = ParseCursor(m.payload)) {
        FuzzCheck(c->column >= 1 && c->column <= kColumns && c->row >= 1 && c->row <= kRows);
      }
      break;
    case Type::kOffer:
      if (const auto o = ParseOffer(m.payload)) {
        FuzzCheck(o->name.size() <= kMaxName && o->variant <= 1);
        FuzzCheck(ParseOffer(OfferPayload(*o)).has_value());
      }
      break;
    case Type::kJoin:
      if (const auto name = ParseJoin(m.payload)) FuzzCheck(ParseJoin(JoinPayload(*name)) == name);
      break;
    case Type::kGo:
      if (const auto go = ParseGo(m.payload)) FuzzCheck(go->variant <= 1);
      break;
    case Type::kResult:
      if (const auto r = ParseResult(m.payload)) FuzzCheck(r->points >= 1 && r->points <= 3);
      break;
    case Type::kKeys: {
      std::string keys;
      filter.Feed(m.payload, keys);
      CheckKeys(keys);
      break;
    }
    default:
      ParseAsk(m.payload);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::FuzzInput in(data, size);
  auto peer = std::make_shared<platform::FakeMonitorPeer>();
  NodeLink link(std::make_unique<platform::FakeMonitorSocket>(peer));
  KeyFilter filter;
  std::string direct;
  while (!in.Empty()) {
    const std::string piece = in.Run(64);
    peer->incoming += piece;
    // The filter on the raw bytes too, in the same pieces.
    std::string keys;
    filter.Feed(piece, keys);
    CheckKeys(keys);
    link.Ready(POLLIN, 0);
    if (in.Below(2) == 0) {
      while (auto m = link.Next()) ReadPayload(*m, filter);
    }
    FuzzCheck(peer->incoming.size() <= piece.size() + 64 * 1024 || !link.Open());
  }
  while (auto m = link.Next()) ReadPayload(*m, filter);
  return 0;
}

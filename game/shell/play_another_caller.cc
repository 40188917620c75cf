// The main menu's "Play Another Caller": the callers of the door who wait for an opponent
// (name, game, how long they have waited), joined by their number after a confirmation; or
// this caller waits for one after choosing the game. Every wait here is a wait of the door's
// kind: the caller's time limit and the inactivity rule hold, the sysop's keys work, and it
// idles until a key, a node's message, the sysop or the clock's minute wakes it.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "door/door_wait.h"
#include "game/shell/node_play.h"
#include "game/shell/rankings_file.h"
#include "game/shell/unrecorded_results.h"
#include "nodeplay/waiting_offer.h"

namespace {

using nodeplay::NodeLink;
using nodeplay::Type;

constexpr uint8_t kEsc = 27;
// How long a node may take to answer a question or a join; a node that does not is passed over.
constexpr int kAnswerMs = 1500;
// Offers listed at the most: one key picks one.
constexpr size_t kMaxListed = 9;
// Joiners that have not said what they want, at the most, and how long they may take.
constexpr size_t kMaxPending = 8;
constexpr int kPendingMs = 2000;

bool Playing(Door& door) { return door.Online() && !door.Aborted; }

using Pass = DoorWait::Pass;

// One look at the keys in a wait of the door's loop: the sysop's keys act; the caller's key
// when there is one (ESC for a lone ESC), else 0. busy: something was done.
uint8_t LookAtKeys(Door& door, bool& busy) {
  uint8_t key = 0;
  if (door.LocalKeyPressed()) {
    busy = true;
    key = door.ReadLocalKey();
    if (key == 0) {
      door.HandleSysopKey();
      door.SysopJoin = false;
      door.UpdateStatusLine();
    } else if (!door.Local) {
      door.ShowKeyHelp();
      key = 0;
    }
  } else if (!door.Local && door.LineKeyWaiting()) {
    busy = true;
    key = door.ReadLetterKey();
  }
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 32);
  return key;
}

// Waits, as the door waits, for the first message of a link (or its end, or the time).
std::optional<nodeplay::Message> Answer(Door& door, platform::NodePlayPoint& point,
                                        NodeLink& link) {
  point.Watch(&link);
  std::optional<nodeplay::Message> message;
  DoorWait wait;
  wait.name = "the other node's answer";
  wait.takesKeyboard = false;
  wait.takesLine = false;
  wait.endsOnChat = false;
  wait.checksTime = false;
  wait.dueMs = door.Platform().clock.SteadyMs() + kAnswerMs;
  wait.look = [&] {
    message = link.Next();
    return message || !link.Open() ? Pass::kDone : Pass::kNothing;
  };
  door.Await(wait);
  if (!message) message = link.Next();
  point.Unwatch(&link);
  return message;
}

struct Found {
  std::vector<nodeplay::ListedOffer> offers;
};

Found FindOffers(GameContext& context, const std::string& folder) {
  platform::NodePlayPoint& point = context.platform.nodePlay;
  std::vector<nodeplay::ListedOffer> offers;
  for (const std::string& node : point.WaitingNodes(folder)) {
    std::unique_ptr<platform::MonitorSocket> socket = point.Connect(node);
    if (!socket) continue;
    NodeLink link(std::move(socket));
    link.Send(Type::kAsk, nodeplay::AskPayload());
    const auto answer = Answer(context.door, point, link);
    if (!answer || nodeplay::TypeOf(*answer) != Type::kOffer) continue;
    if (const auto offer = nodeplay::ParseOffer(answer->payload)) {
      offers.push_back({node, *offer});
    }
  }
  Found found;
  found.offers = nodeplay::ListingOrder(std::move(offers), context.door.UserName);
  if (found.offers.size() > kMaxListed) found.offers.resize(kMaxListed);
  return found;
}

void DrawList(Door& door, const Found& found) {
  door.SetColor(15, 0);
  door.ClrScr();
  door.WriteLn("");
  door.SetColor(13, 0);
  door.WriteLn("  Play Another Caller");
  door.WriteLn("");
  door.SetColor(14, 0);
  door.WriteLn("  #  Waiting Caller             Game          Waited");
  door.SetColor(15, 0);
  if (found.offers.empty()) door.WriteLn("     Nobody is waiting for an opponent just now.");
  for (size_t i = 0; i < found.offers.size(); ++i) {
    door.WriteLn(nodeplay::ListingLine(static_cast<int>(i + 1), found.offers[i].offer));
  }
  door.WriteLn("");
  if (!found.offers.empty()) {
    door.SetColor(11, 0);
    door.WriteLn(" [1-" + std::to_string(found.offers.size()) + "]  Join a Waiting Caller");
  }
  door.SetColor(14, 0);
  door.WriteLn(" [B]  Wait for an Opponent at BackGammon");
  door.SetColor(11, 0);
  door.WriteLn(" [A]  Wait for an Opponent at Acey-Deucey");
  door.SetColor(12, 0);
  door.WriteLn(" [Q]  Back to the Menu");
  door.SetColor(15, 0);
  door.WriteLn("");
  door.Write(" Selection? =>");
}

void Join(GameContext& context, const nodeplay::ListedOffer& listed) {
  Door& door = context.door;
  platform::NodePlayPoint& point = context.platform.nodePlay;
  door.WriteLn("");
  door.SetColor(15, 0);
  door.Write(" Play " + listed.offer.name + " at " + nodeplay::VariantName(listed.offer.variant) +
             " ?? (Y/n) ");
  if (!door.AskYesNo(false) || !Playing(door)) return;
  std::unique_ptr<platform::MonitorSocket> socket = point.Connect(listed.node);
  std::optional<nodeplay::Message> answer;
  std::optional<NodeLink> link;
  if (socket) {
    link.emplace(std::move(socket));
    link->Send(Type::kJoin, nodeplay::JoinPayload(door.UserName));
    answer = Answer(door, point, *link);
  }
  if (!answer || nodeplay::TypeOf(*answer) != Type::kGo || !nodeplay::ParseGo(answer->payload)) {
    door.WriteLn("");
    door.WriteLn(" Sorry, " + listed.offer.name + " is no longer waiting: another caller joined.");
    door.Pause(2000);
    return;
  }
  point.Watch(&*link);
  const nodeplay::Go go = *nodeplay::ParseGo(answer->payload);
  context.game.Variant = go.variant == 1 ? kAceyDeucey : kBackgammon;
  JoinedGame(context, *link, go.name);
  point.Unwatch(&*link);
}

// A joiner that connected and has not yet said what it wants.
struct Pending {
  std::unique_ptr<NodeLink> link;
  int64_t sinceMs;
};

void WaitForOpponent(GameContext& context, uint8_t variant) {
  Door& door = context.door;
  platform::NodePlayPoint& point = context.platform.nodePlay;
  platform::Clock& clock = door.Platform().clock;
  const std::string folder = NodePlayFolder();
  door.WriteLn("");
  door.WriteLn("");
  if (!point.Listen(folder)) {
    const std::string problem = point.ListenProblem();
    if (!problem.empty()) door.LogUnwritable(problem);
    door.WriteLn(" Sorry, no other node can reach this one just now.");
    door.Pause(2000);
    return;
  }
  nodeplay::WaitingOffer offer(door.UserName, variant, clock.SteadyMs());
  auto prompt = [&] {
    door.SetColor(14, 0);
    door.Write(" Waiting for an opponent at " + nodeplay::VariantName(variant) +
               "....  [Esc] Gives Up ");
  };
  prompt();
  std::vector<Pending> pending;
  std::unique_ptr<NodeLink> opponent;
  const InactivityRule rule = door.DoorInactivity();
  DoorWait wait;
  wait.name = "waiting for an opponent";
  wait.endsOnChat = false;  // the chat runs here, and the wait goes on
  wait.inactivity = &rule;
  wait.look = [&] {
    bool busy = false;
    const uint8_t key = LookAtKeys(door, busy);
    if (key == kEsc) return Pass::kDone;
    if (door.ChatRequested) {
      door.Chat();
      door.ClrScr();
      prompt();
    }
    while (auto socket = point.Accept()) {
      busy = true;
      if (pending.size() >= kMaxPending) continue;  // closed at once
      auto link = std::make_unique<NodeLink>(std::move(socket));
      point.Watch(link.get());
      pending.push_back({std::move(link), clock.SteadyMs()});
    }
    for (Pending& p : pending) {
      while (auto message = p.link->Next()) {
        busy = true;
        if (nodeplay::TypeOf(*message) == Type::kAsk && nodeplay::ParseAsk(message->payload)) {
          p.link->Send(Type::kOffer, nodeplay::OfferPayload(offer.Describe(clock.SteadyMs())));
        } else if (nodeplay::TypeOf(*message) == Type::kJoin) {
          const auto name = nodeplay::ParseJoin(message->payload);
          if (name && offer.Join(*name) == nodeplay::WaitingOffer::Answer::kGo) {
            p.link->Send(Type::kGo, nodeplay::GoPayload({variant, door.UserName}));
            opponent = std::move(p.link);
            break;
          }
          p.link->Send(Type::kTaken, "another caller joined first");
        }
        p.link->Close();  // one question, one answer
      }
      if (opponent) break;
    }
    std::erase_if(pending, [&](Pending& p) {
      const bool done = !p.link || !p.link->Open() || clock.SteadyMs() - p.sinceMs > kPendingMs;
      if (done && p.link) point.Unwatch(p.link.get());
      return done;
    });
    if (opponent) return Pass::kDone;
    return busy ? Pass::kTook : Pass::kNothing;
  };
  door.Await(wait);
  offer.GiveUp();
  point.StopListening();
  for (Pending& p : pending) {
    if (!p.link) continue;
    p.link->Send(Type::kTaken, "the game has begun");
    point.Unwatch(p.link.get());
  }
  pending.clear();
  if (!opponent) return;
  point.Unwatch(opponent.get());
  door.WriteLn("");
  door.SetColor(15, 0);
  door.WriteLn(" " + offer.Opponent() + " has joined: the game begins!\a");
  door.Pause(1500);
  context.game.Variant = variant;
  if (variant == kAceyDeucey) context.game.Player2.Color = 9;
  HostGame(context, *opponent, offer.Opponent());
}

}  // namespace

void RecordNodeGame(GameContext& context, RankingOutcome outcome, const std::string& opponent) {
  Door& door = context.door;
  door.LogEvent(std::string("game of ") +
                (context.game.Variant == kAceyDeucey ? "acey-deucey" : "backgammon") + " against " +
                opponent + ", a caller on another node: " + (outcome.Won ? "won" : "lost") + ", " +
                std::to_string(outcome.Points) + " points");
  UnrecordedResults once(context.platform.errors);
  UnrecordedResults& results = context.unrecorded != nullptr ? *context.unrecorded : once;
  if (!results.Record(door.UserName, outcome)) {
    door.LogUnwritable("the rankings file could not be written now: " + results.LastProblem());
  }
}

std::string LeftTheGameText(const std::string& name) {
  return " " + name + " has left the game: you win.";
}

std::string NodePlayFolder() {
  const std::string list = RankingsFilePlace().file;
  const std::filesystem::path folder = std::filesystem::path(list).parent_path();
  return folder.empty() ? "." : folder.string();
}

void PlayAnotherCaller(GameContext& context) {
  Door& door = context.door;
  const Found found = FindOffers(context, NodePlayFolder());
  DrawList(door, found);
  KeySet keys = MakeKeySet("ABQ");
  for (size_t i = 0; i < found.offers.size(); ++i) keys.set('1' + i);
  const uint8_t key = door.GetMenuKey(keys);
  if (door.ChatRequested) {
    door.Chat();
    return;
  }
  if (!Playing(door)) return;
  if (key >= '1' && key <= '9') {
    Join(context, found.offers[key - '1']);
  } else if (key == 'B') {
    WaitForOpponent(context, kBackgammon);
  } else if (key == 'A') {
    WaitForOpponent(context, kAceyDeucey);
  }
}

// The waiting caller's side of a game between two nodes: this node runs the game exactly as a
// game against the sysop, with the joining caller as player 2. Before every wait the screen's
// changed cells go to the other node; its keys come back through the key filter and are read
// only on player 2's turn. When the other caller leaves, play stops as it stops for an abort;
// this caller then wins by forfeit and is back at the menu.
#include <deque>

#include "game/play/board_screen.h"
#include "game/play/remote_keys.h"
#include "game/play/turn_loop.h"
#include "game/shell/end_screens.h"
#include "game/shell/game_entry_points.h"
#include "game/shell/node_play.h"
#include "game/shell/rankings_file.h"
#include "nodeplay/key_filter.h"
#include "nodeplay/screen_sender.h"

namespace {

using nodeplay::Type;

bool Playing(Door& door) { return door.Online() && !door.Aborted; }

// Keys held for player 2, at the most (as a receive ring holds them): a flood is cut off.
constexpr size_t kMaxKeys = 256;

class HostSide : public platform::WaitSource, public RemoteKeys {
 public:
  HostSide(Door& door, nodeplay::NodeLink& link) : door_(door), link_(link) {}

  // The other caller stopped playing (left, went, or was put out for inactivity).
  bool OtherGone() const { return gone_; }
  // Play was stopped here because of it (the door was not aborted for another reason).
  bool StoppedPlay() const { return stopped_; }

  void SendScreen() {
    platform::TextConsole& console = door_.Console();
    std::string framed;
    sender_.Changes(door_.Platform().video, {console.WhereX(), console.WhereY()}, framed);
    link_.SendFramed(framed);
  }

  // True when keys or the other node's leaving came in meanwhile: the wait looks again.
  bool Flush() override {
    SendScreen();
    link_.Flush();
    const size_t keys = keys_.size();
    const bool gone = gone_;
    TakeKeys();
    return keys_.size() > keys || gone_ != gone;
  }
  platform::WaitInterest Interest() override { return link_.Interest(); }
  void Ready(short inEvents, short outEvents) override {
    link_.Ready(inEvents, outEvents);
    TakeKeys();
  }

  bool KeyWaiting() override {
    TakeKeys();
    return !keys_.empty();
  }
  uint8_t ReadKey() override {
    TakeKeys();
    if (keys_.empty()) return 0;
    const uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Purge() override {
    TakeKeys();
    keys_.clear();
  }
  // The other caller idled past the rule on their turn: their node learns of the loss.
  void PutOut() override {
    link_.Send(Type::kResult, nodeplay::ResultPayload({false, 1, false}));
    link_.Send(Type::kLeave);
    Gone();
    link_.Close();
  }

 private:
  void TakeKeys() {
    while (auto message = link_.Next()) {
      if (nodeplay::TypeOf(*message) != Type::kKeys) continue;
      std::string keys;
      filter_.Feed(message->payload, keys);
      for (const char c : keys) {
        if (keys_.size() < kMaxKeys) keys_.push_back(static_cast<uint8_t>(c));
      }
    }
    if (!link_.Open()) Gone();
  }
  void Gone() {
    if (gone_) return;
    gone_ = true;
    if (!door_.Aborted) {
      stopped_ = true;
      door_.Aborted = true;
    }
  }

  Door& door_;
  nodeplay::NodeLink& link_;
  nodeplay::ScreenSender sender_;
  nodeplay::KeyFilter filter_;
  std::deque<uint8_t> keys_;
  bool gone_ = false;
  bool stopped_ = false;
};

// A game that ends on the board: the result for both callers, then back to the menu (there is
// no "play again" between two nodes).
class NodeEndScreens : public GameEndScreens {
 public:
  NodeEndScreens(GameContext& context, nodeplay::NodeLink& link) : context_(context), link_(link) {}
  bool Ended() const { return ended_; }
  void WinScreen() override { End(true); }
  void LoseScreen() override { End(false); }

 private:
  void End(bool player1Won) {
    Door& door = context_.door;
    GameState& game = context_.game;
    const uint16_t value = static_cast<uint16_t>(GameValue(game));
    ended_ = true;
    door.GotoXY(1, 23);
    door.SetColor(15, 0);
    door.Write(std::string(19, ' '));
    door.SetColor(15, player1Won ? 1 : 4);
    const std::string& winner = player1Won ? game.Player1.Name : game.Player2.Name;
    std::string text = "  " + winner + "  W I N S";
    if (value == 2) text += "   G A M M O N";
    if (value == 3) text += "   B A C K G A M M O N";
    text.resize(60, ' ');
    door.GotoXY(10, 11);
    door.Write(text);
    RecordNodeGame(context_, player1Won ? RankingOutcome::Win(value) : RankingOutcome::Loss(),
                   game.Player2.Name);
    link_.Send(Type::kResult,
               nodeplay::ResultPayload({!player1Won, static_cast<uint8_t>(value), false}));
    door.Pause(3000);
    game.LeaveGame = true;
  }

 private:
  GameContext& context_;
  nodeplay::NodeLink& link_;
  bool ended_ = false;
};

}  // namespace

void HostGame(GameContext& context, nodeplay::NodeLink& link, const std::string& joiner) {
  Door& door = context.door;
  GameState& game = context.game;
  HostSide side(door, link);
  platform::NodePlayPoint& point = context.platform.nodePlay;
  point.Watch(&side);
  game.Player2.Name = joiner.substr(0, kPlayerNameLength);
  game.Player2.IsComputer = false;
  game.Player2Keys = &side;
  game.ResignedBy = 0;
  game.SideToMove = 1;
  NodeEndScreens ends(context, link);
  {
    ActivityScope playing(door, platform::CallActivity::kGame);
    ChooseColors(context);
    if (Playing(door)) {
      BoardScreen board(door, game);
      PlayContext play{board, ends, context.config.SysopName, context.config.ExemptName};
      PlayGame(play);
    }
  }
  if (side.StoppedPlay()) door.Aborted = false;  // this caller plays on at the menu
  if (!ends.Ended()) {
    const bool otherLeft = side.OtherGone() || game.ResignedBy == -1;
    if (otherLeft) {
      RecordNodeGame(context, RankingOutcome::Win(1), game.Player2.Name);
      link.Send(Type::kResult, nodeplay::ResultPayload({false, 1, false}));
    } else {
      // This caller quit, hung up, ran out of time or was put out.
      RecordNodeGame(context, RankingOutcome::Loss(), game.Player2.Name);
      link.Send(Type::kResult, nodeplay::ResultPayload({true, 1, true}));
    }
    if (otherLeft && Playing(door)) {
      door.GotoXY(1, 24);
      door.SetColor(15, 0);
      door.ClrEol();
      door.Write(LeftTheGameText(game.Player2.Name));
      door.Pause(2500);
    }
  }
  side.SendScreen();
  link.Send(Type::kLeave);
  // The last messages are small; a node that takes nothing more is not waited for.
  for (int i = 0; i < 50 && link.WritePending(); ++i) door.Pause(10);
  point.Unwatch(&side);
  link.Close();
  game.Player2Keys = nullptr;
}

// The joining caller's side of a game between two nodes: every cell the host sends is drawn
// through this door (the caller's emulation and character set, the local screen, the sysop's
// monitor), this caller's keys go to the host as they come, and the sysop's keys are served
// as in any wait. The wait idles like the menu's: it wakes for the caller, the host's
// messages, the sysop and the clock's minute.
#include <array>

#include "door/door_wait.h"
#include "game/shell/node_play.h"
#include "game/shell/rankings_file.h"

namespace {

using nodeplay::Type;

constexpr uint8_t kEsc = 27;
constexpr size_t kKeysPerPass = 256;

bool Playing(Door& door) { return door.Online() && !door.Aborted; }

// Bytes of the screen that would act on a terminal rather than show: drawn as blanks.
bool Shows(uint8_t ch) {
  return ch != 0 && ch != 7 && ch != 8 && ch != 9 && ch != 10 && ch != 12 && ch != 13 && ch != kEsc;
}

// Draws the host's cells through this door and keeps a copy of them, from which the whole
// game screen is drawn again after this node's own screens (the sysop's chat) covered it.
class ScreenDrawer {
 public:
  explicit ScreenDrawer(Door& door) : door_(door) { copy_.fill({' ', 0x07}); }
  void Cells(const nodeplay::CellRun& run) {
    for (size_t i = 0; i < run.cells.size(); ++i) {
      copy_[Index(run.column + static_cast<int>(i), run.row)] = run.cells[i];
    }
    Draw(run.row, run.column, run.column + static_cast<int>(run.cells.size()) - 1);
    door_.GotoXY(static_cast<uint8_t>(cursor_.column), static_cast<uint8_t>(cursor_.row));
  }
  void Cursor(const nodeplay::Cursor& cursor) {
    cursor_ = cursor;
    door_.GotoXY(static_cast<uint8_t>(cursor.column), static_cast<uint8_t>(cursor.row));
  }
  void Repaint() {
    attr_ = -1;
    for (int row = 1; row <= nodeplay::kRows; ++row) Draw(row, 1, nodeplay::kColumns);
    Cursor(cursor_);
  }

 private:
  static size_t Index(int column, int row) {
    return static_cast<size_t>((row - 1) * nodeplay::kColumns + column - 1);
  }
  void Draw(int row, int first, int last) {
    door_.GotoXY(static_cast<uint8_t>(first), static_cast<uint8_t>(row));
    for (int column = first; column <= last; ++column) {
      // The last cell of row 24 would scroll the screen: the game never writes there.
      if (row == nodeplay::kRows && column == nodeplay::kColumns) break;
      const auto [ch, attr] = copy_[Index(column, row)];
      if (attr != attr_) {
        door_.SetColor(attr & 0x0F, attr >> 4);
        attr_ = attr;
      }
      door_.Write(Shows(ch) ? ch : uint8_t{' '});
    }
  }

  Door& door_;
  std::array<std::pair<uint8_t, uint8_t>, nodeplay::kRows * nodeplay::kColumns> copy_;
  nodeplay::Cursor cursor_{1, 1};
  int attr_ = -1;
};

// The local keyboard's arrows in the form a caller's terminal sends them.
std::string ArrowSequence(uint8_t scan) {
  switch (scan) {
    case 0x48:
      return "\x1b[A";
    case 0x50:
      return "\x1b[B";
    case 0x4D:
      return "\x1b[C";
    case 0x4B:
      return "\x1b[D";
    default:
      return {};
  }
}

}  // namespace

void JoinedGame(GameContext& context, nodeplay::NodeLink& link, const std::string& host) {
  Door& door = context.door;
  ActivityScope playing(door, platform::CallActivity::kGame);
  ScreenDrawer drawer(door);
  std::optional<nodeplay::Result> result;
  InactivityWatch watch;
  auto handle = [&](const nodeplay::Message& message) {
    switch (nodeplay::TypeOf(message)) {
      case Type::kCells:
        if (const auto run = nodeplay::ParseCells(message.payload)) drawer.Cells(*run);
        break;
      case Type::kCursor:
        if (const auto cursor = nodeplay::ParseCursor(message.payload)) drawer.Cursor(*cursor);
        break;
      case Type::kResult:
        result = nodeplay::ParseResult(message.payload);
        break;
      default:
        break;
    }
  };
  door.SetColor(15, 0);
  door.ClrScr();
  using Pass = DoorWait::Pass;
  const InactivityRule rule = door.DoorInactivity();
  DoorWait wait;
  wait.name = "the joined game";
  wait.endsOnChat = false;  // the chat runs here, and the game goes on
  wait.timeFirst = true;
  wait.inactivity = &rule;
  wait.watch = &watch;
  wait.look = [&] {
    if (!link.Open()) return Pass::kDone;
    bool busy = false;
    std::string keys;
    while (door.LocalKeyPressed()) {
      busy = true;
      const uint8_t key = door.ReadLocalKey();
      if (key != 0) {
        if (door.Local) {
          keys.push_back(static_cast<char>(key));
        } else {
          door.ShowKeyHelp();
        }
        continue;
      }
      if (door.Local) {
        // A local caller's arrows; the other extended keys do nothing here.
        keys += ArrowSequence(door.ReadLocalKey());
      } else {
        // The sysop's function keys act on this node, as in any wait.
        door.HandleSysopKey();
        door.SysopJoin = false;  // there is no game here for the sysop to join
        door.UpdateStatusLine();
      }
    }
    // Keys per pass, at the most (one message): a caller's flood cannot hold the wait.
    while (!door.Local && keys.size() < kKeysPerPass && door.LineKeyWaiting() &&
           !door.LocalKeyPressed()) {
      busy = true;
      keys.push_back(static_cast<char>(door.ReadAnyKey()));
    }
    if (!keys.empty()) {
      watch = InactivityWatch{};
      link.Send(Type::kKeys, keys);
    }
    if (door.ChatRequested) {
      door.Chat();
      drawer.Repaint();
    }
    while (auto message = link.Next()) {
      busy = true;
      watch = InactivityWatch{};
      handle(*message);
      if (!Playing(door)) break;
    }
    if (!link.Open()) return Pass::kDone;
    return busy ? Pass::kTook : Pass::kNothing;
  };
  door.Await(wait);
  // What came before the host's leave: the last screen and the result.
  if (Playing(door)) {
    while (auto message = link.Next()) handle(*message);
  }
  door.SetColor(15, 0);
  if (result) {
    // The game ended on the host, which sent what this caller's record gets.
    RecordNodeGame(
        context, result->won ? RankingOutcome::Win(result->points) : RankingOutcome::Loss(), host);
    if (result->otherLeft && Playing(door)) {
      door.GotoXY(1, 24);
      door.ClrEol();
      door.Write(LeftTheGameText(host));
    }
  } else if (!Playing(door)) {
    // This caller left (hung up, ran out of time, was put out): a loss by forfeit.
    link.Send(Type::kLeave);
    link.WritePending();
    RecordNodeGame(context, RankingOutcome::Loss(), host);
  } else {
    // The host left without a result, or its node disappeared: a win by forfeit.
    door.GotoXY(1, 24);
    door.ClrEol();
    door.Write(LeftTheGameText(host));
    RecordNodeGame(context, RankingOutcome::Win(1), host);
    door.Pause(2500);
  }
  if (result && Playing(door)) door.Pause(2500);
  link.Close();
}

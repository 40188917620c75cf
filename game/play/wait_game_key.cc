#include "game/play/wait_game_key.h"

#include <array>
#include <string>

#include "door/door_wait.h"
#include "game/play/remote_keys.h"

namespace {

constexpr uint8_t kBel = 7;
constexpr uint8_t kF1Scan = ';';   // 3Bh
constexpr uint8_t kF10Scan = 'D';  // 44h
// More bytes than the receive ring holds can't be "already waiting": reading away a
// sequence's tail stops there, so a caller's flood can't hold the wait.
constexpr int kMaxSequenceTail = 128;

struct Translation {
  uint8_t from, to;
};

// ESC [ A/B/C/D of ANSI terminals (up, down, right, left) and the PC's up (48h "H") and
// down (50h "P") scan codes; the PC's left and right (4Bh, 4Dh) already read as K and M.
constexpr Translation kSequenceKeys[] = {
    {'A', kKeyRight}, {'B', kKeyLeft}, {'C', kKeyRight},
    {'D', kKeyLeft},  {'H', kKeyLeft}, {'P', kKeyRight},
};

constexpr Translation kKeypadKeys[] = {
    {'2', kKeyRight}, {'6', kKeyRight}, {'4', kKeyLeft}, {'8', kKeyLeft}};

template <size_t N>
constexpr std::array<uint8_t, 256> TranslationTable(const Translation (&rows)[N]) {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
  for (const Translation& t : rows) table[t.from] = t.to;
  return table;
}

constexpr std::array<uint8_t, 256> kSequenceTable = TranslationTable(kSequenceKeys);
constexpr std::array<uint8_t, 256> kKeypadTable = TranslationTable(kKeypadKeys);

uint8_t Upper(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 32) : ch; }

bool Playing(Door& door) { return door.Online() && !door.Aborted; }

using Pass = DoorWait::Pass;

// The game's own inactivity rule: it counts changes of the clock's minute text since the wait
// began, showing the minutes left at each; keys outside the allowed set don't reset it.
// remote: the other node's caller is the one waited for, and the one put out.
InactivityRule GameInactivity(Door& door, RemoteKeys* remote) {
  InactivityRule rule;
  rule.warnFrom = 4;
  rule.removeAt = 5;
  if (remote != nullptr) rule.remove = [remote] { remote->PutOut(); };
  rule.onMinute = [&door] {
    platform::TextConsole& console = door.Console();
    const int x = console.WhereX();
    const int y = console.WhereY();
    door.GotoXY(2, 2);
    door.ShowMinutesLeft();
    door.UpdateStatusLine();
    door.GotoXY(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
  };
  rule.warn = [&door] {
    door.SendRemote(std::string(1, kBel));
    door.GotoXY(35, 24);
    door.SetColor(15, 0);
    door.Write(" Inactivity Warning !!!");
    door.SendRemote(std::string(1, kBel));
  };
  return rule;
}

// What the game's waits share: the time is checked before each look, the call's end (the
// carrier, Door.Aborted) ends them, a chat request does not.
DoorWait GameWait(const char* name, const InactivityRule& rule, InactivityWatch& watch) {
  DoorWait wait;
  wait.name = name;
  wait.endsOnChat = false;
  wait.abortsOnHangup = false;
  wait.timeFirst = true;
  wait.inactivity = &rule;
  wait.watch = &watch;
  return wait;
}

// Where the prompt's keys come from. The local keyboard's read waits for a key; the line's
// read takes what is there, 0 when nothing is.
class KeySource {
 public:
  KeySource(Door& door, bool local, RemoteKeys* remote = nullptr)
      : door_(door), local_(local), remote_(remote) {}
  bool Local() const { return local_; }
  bool Remote() const { return remote_ != nullptr; }
  bool Waiting() {
    if (remote_ != nullptr) return remote_->KeyWaiting();
    return local_ ? door_.LocalKeyPressed() : door_.KeyWaiting();
  }
  uint8_t Read() {
    if (remote_ != nullptr) return remote_->ReadKey();
    if (!local_) return door_.ReadAnyKey();
    // On the sysop's own turn in a remote call the caller may hang up meanwhile: that ends
    // the wait (0), or the door would hold the lost call until the sysop's next key.
    if (!door_.Local) {
      DoorWait wait;
      wait.name = "the sysop's own turn";
      wait.takesLine = false;
      wait.endsOnChat = false;
      wait.abortsOnHangup = false;
      wait.checksTime = false;
      wait.look = [this] { return door_.LocalKeyPressed() ? Pass::kDone : Pass::kNothing; };
      if (!door_.Await(wait)) return 0;
    }
    return door_.ReadLocalKey();
  }
  // A byte inside a key sequence: upper-cased only from the local keyboard.
  uint8_t ReadInSequence() { return local_ ? Upper(Read()) : Read(); }

 private:
  Door& door_;
  bool local_;
  RemoteKeys* remote_;
};

// The rest of a key sequence that began with ESC or 0; returns its key. The waits inside keep
// the time check and the inactivity rule going and end with the call, so a lone ESC from the
// caller never holds the prompt.
uint8_t ReadSequence(Door& door, KeySource& source, const InactivityRule& rule,
                     InactivityWatch& watch) {
  // The other node's arrows arrive whole (the key filter passes nothing else after an ESC):
  // nothing to wait for, and the keys after it are the player's.
  if (source.Remote()) {
    uint8_t last = source.Read();
    while (last == '[') last = source.Read();
    return SequenceKey(last);
  }
  auto keepGoing = [&] {
    door.CheckTime();
    door.InactivityStep(watch, rule);
    return Playing(door);
  };
  door.Pause(10);
  uint8_t last = source.ReadInSequence();
  door.Pause(10);
  if (last == 0) {
    // Past a 0 the sequence's next byte may already be in the ring: it is read at once.
    DoorWait wait = GameWait("a key sequence's next byte", rule, watch);
    wait.takesLine = !source.Local();
    wait.look = [&] {
      last = source.ReadInSequence();
      return last != 0 ? Pass::kDone : Pass::kNothing;
    };
    door.Await(wait);
  }
  while (last == '[' && keepGoing()) last = source.ReadInSequence();
  door.Pause(10);
  for (int n = 0; n < kMaxSequenceTail && source.Waiting(); ++n) last = Upper(source.Read());
  // F1 asks for the chat only from the sysop's keyboard: a caller who sends ESC ";" must not
  // pull the door into a chat that only the sysop can end.
  if (last == kF1Scan && source.Local()) door.ChatRequested = true;
  return SequenceKey(last);
}

}  // namespace

uint8_t SequenceKey(uint8_t last) { return kSequenceTable[last]; }

uint8_t KeypadKey(uint8_t key) { return kKeypadTable[key]; }

uint8_t WaitGameKey(Door& door, const GameState& game, const KeySet& allowed, GamePrompt prompt) {
  const bool letters = prompt == GamePrompt::kLetters;
  const bool player2sTurn = game.SideToMove == -1 && !game.Player2.IsComputer;
  RemoteKeys* remote = player2sTurn ? game.Player2Keys : nullptr;
  const bool sysopsTurn = player2sTurn && remote == nullptr;
  KeySource source(door, (door.Local || sysopsTurn) && remote == nullptr, remote);
  const InactivityRule rule = GameInactivity(door, remote);
  InactivityWatch watch;
  watch.last = door.TimeOfDayText();
  if (!Playing(door)) return 0;

  uint8_t key = 0;
  DoorWait wait = GameWait("WaitGameKey", rule, watch);
  // On the other node's turn the door's own caller's bytes wait in the ring for their turn;
  // the other node's link wakes the wait.
  wait.takesLine = !source.Local() && !source.Remote();
  wait.look = [&] {
    bool read = false;
    // The sysop's keys during the caller's wait: an allowed key other than Enter answers for
    // the caller, a function key acts on the call. On the sysop's own turn the keyboard read
    // below takes every key.
    if (!door.Local && !source.Local() && door.LocalKeyPressed()) {
      read = true;
      const uint8_t ch = door.ReadLocalKey();
      if (allowed[ch] && ch != kKeyEnter) {
        key = ch;
      } else if (ch == 0) {
        door.HandleSysopKey();
      } else {
        door.ShowKeyHelp();
      }
    }
    if (letters && source.Remote() && source.Waiting()) {
      // An arrow arrives whole from the other node: it is no letter.
      read = true;
      key = Upper(source.Read());
      if (key == kKeyEsc) {
        while (source.Waiting() && key != 0 && !(key >= 'A' && key <= 'D')) key = source.Read();
        key = 0;
      }
    } else if (letters && !source.Local() && source.Waiting()) {
      read = true;
      key = Upper(door.ReadLetterKey());
    } else if (source.Local() || source.Waiting()) {
      read = true;
      key = Upper(source.Read());
      if (key == 0 || key == kKeyEsc) {
        key = ReadSequence(door, source, rule, watch);
        // The local keyboard's extended keys (F1 asked for the chat above) are no letters.
        if (letters) key = 0;
      }
      if (!letters) key = KeypadKey(key);
    }
    if (allowed[key]) return Pass::kDone;
    return read ? Pass::kTook : Pass::kNothing;
  };
  door.Await(wait);

  if (!door.Local) {
    uint8_t last = 0;
    bool any = false;
    while (door.LocalKeyPressed()) {
      last = door.ReadLocalKey();
      any = true;
    }
    if (any && last == kF1Scan) door.ChatRequested = true;
    if (any && last == kF10Scan) door.Aborted = true;
  }
  return key;
}

// The door's side of the caller's line: every byte for the caller and every byte from the
// caller passes here. For a UTF-8 caller the code page 437 output is sent as UTF-8 and the
// caller's UTF-8 arrives as code page 437 bytes; the local screen and the files never see
// the difference.
#include "codec/escape_sequence.h"
#include "door/door.h"

namespace {

constexpr uint8_t kEsc = 27;
// How long the next byte of a key sequence may take: a terminal sends a sequence at once,
// a 2400 bit/s line about 4 ms a byte; a lone ESC is ESC once this time has passed.
constexpr int kSequenceGapMs = 50;

}  // namespace

void Door::SetUtf8Caller(bool utf8) {
  utf8_ = utf8;
  encoder_.Reset();
  decoder_.Reset();
}

void Door::SendLine(uint8_t ch) {
  if (!utf8_) {
    port_.SendByte(ch);
    return;
  }
  char bytes[Utf8Encoder::kMaxBytes];
  const int n = encoder_.Encode(ch, bytes);
  for (int i = 0; i < n; ++i) port_.SendByte(static_cast<uint8_t>(bytes[i]));
}

// A text goes to the driver in runs, so that the driver queues each run together.
void Door::SendLine(std::string_view text) {
  if (!utf8_) {
    port_.SendBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return;
  }
  uint8_t run[256];
  size_t used = 0;
  for (char c : text) {
    if (used + Utf8Encoder::kMaxBytes > sizeof run) {
      port_.SendBytes(run, used);
      used = 0;
    }
    char bytes[Utf8Encoder::kMaxBytes];
    const int n = encoder_.Encode(static_cast<uint8_t>(c), bytes);
    for (int i = 0; i < n; ++i) run[used++] = static_cast<uint8_t>(bytes[i]);
  }
  port_.SendBytes(run, used);
}

void Door::Write(uint8_t ch) {
  screen_.PutChar(ch);
  if (!Local) SendLine(ch);
}

// The local screen draws the text first; the caller's line then takes it whole.
void Door::Write(std::string_view text) {
  for (char c : text) screen_.PutChar(static_cast<uint8_t>(c));
  if (!Local) SendLine(text);
}

void Door::WriteLn(std::string_view text) {
  for (char c : text) screen_.PutChar(static_cast<uint8_t>(c));
  screen_.PutChar(13);
  screen_.PutChar(10);
  if (Local) return;
  std::string line;
  line.reserve(text.size() + 2);
  line.append(text).append("\r\n");
  SendLine(line);
}

void Door::SendRemote(std::string_view text) {
  if (Local) return;
  SendLine(text);
}

// A UTF-8 caller's character may still be on its way: what is waiting counts only once it
// makes a whole character.
bool Door::LineKeyWaiting() {
  if (pending_ >= 0) return true;
  while (port_.DataWaiting()) {
    const uint8_t byte = port_.ReadByte();
    if (!utf8_) {
      pending_ = byte;
      return true;
    }
    uint8_t decoded = 0;
    if (decoder_.Feed(byte, decoded)) {
      pending_ = decoded;
      return true;
    }
  }
  return false;
}

uint8_t Door::ReadLineByte() {
  if (!LineKeyWaiting()) return 0;
  const uint8_t byte = static_cast<uint8_t>(pending_);
  pending_ = -1;
  return byte;
}

// The waiting loop blocks until a byte comes or the time is up, whichever is first.
bool Door::AwaitLineByte(int milliseconds) {
  if (LineKeyWaiting()) return true;
  DoorWait wait;
  wait.name = "AwaitLineByte";
  wait.takesKeyboard = false;
  wait.endsOnChat = false;
  wait.abortsOnHangup = false;
  wait.checksTime = false;
  wait.dueMs = platform_.clock.SteadyMs() + milliseconds;
  wait.look = [this] {
    return LineKeyWaiting() ? DoorWait::Pass::kDone : DoorWait::Pass::kNothing;
  };
  return Await(wait);
}

// An escape sequence is a key the letter prompts do not know: its bytes are read to its end
// and give no key, so that an arrow key's final "A" is never taken as a choice. So is a PC
// extended key sent as 0 and its scan code (the doorway form of some terminal programs).
uint8_t Door::ReadLetterKey() {
  const uint8_t first = ReadLineByte();
  if (first == 0) {
    if (AwaitLineByte(kSequenceGapMs)) ReadLineByte();
    return 0;
  }
  if (first != kEsc) return first;
  EscapeSequence sequence;
  while (AwaitLineByte(kSequenceGapMs)) {
    const bool alone = sequence.AtStart();
    const uint8_t byte = ReadLineByte();
    switch (sequence.Feed(byte)) {
      case EscapeSequence::Step::kMore:
        continue;
      case EscapeSequence::Step::kEnd:
        return 0;
      case EscapeSequence::Step::kNotPart:
        pending_ = byte;  // a key of its own, next
        return alone ? kEsc : 0;
    }
  }
  // Nothing more came: an ESC by itself is the Escape key; a sequence cut short is dropped.
  return sequence.AtStart() ? kEsc : 0;
}

bool Door::KeyWaiting() { return Local ? LocalKeyPressed() : LineKeyWaiting(); }

uint8_t Door::ReadAnyKey() {
  if (Local) return ReadLocalKey();
  if (LocalKeyPressed()) return ReadLocalKey();
  return ReadLineByte();
}

uint8_t Door::WaitRemoteKey() {
  if (Local) return 0;
  DoorWait wait;
  wait.name = "WaitRemoteKey";
  wait.takesKeyboard = false;
  wait.endsOnChat = false;
  wait.abortsOnHangup = false;
  wait.checksTime = false;
  wait.look = [this] {
    return LineKeyWaiting() ? DoorWait::Pass::kDone : DoorWait::Pass::kNothing;
  };
  return Await(wait) ? ReadLineByte() : 0;
}

void Door::PurgeInput() {
  if (Local) return;
  port_.PurgeInput();
  pending_ = -1;
  decoder_.Reset();
}

#include "codec/key_decoder.h"

#include <array>

#include "codec/cp437.h"
#include "platform/keyboard.h"

namespace platform {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr size_t kLongestSequence = 32;

// A sequence in its plain form: CSI sequences without their modifier parameter and with the
// rxvt finals "$", "^" and "@" read as "~"; SS3 sequences without parameters. ch is the
// key's character, or 0 for an extended key with its scan code.
struct KeySequence {
  std::string_view bytes;
  uint8_t ch;
  uint8_t scan;
};

constexpr uint8_t kShiftTabScan = 0x0F;

constexpr std::array kSequences = {
    // F1-F4: SS3 (xterm, VT100), CSI n ~ (rxvt, VT220), Linux console, xterm with modifiers
    KeySequence{"\x1bOP", 0, scan::kF1}, KeySequence{"\x1bOQ", 0, scan::kF2},
    KeySequence{"\x1bOR", 0, scan::kF3}, KeySequence{"\x1bOS", 0, scan::kF4},
    KeySequence{"\x1b[11~", 0, scan::kF1}, KeySequence{"\x1b[12~", 0, scan::kF2},
    KeySequence{"\x1b[13~", 0, scan::kF3}, KeySequence{"\x1b[14~", 0, scan::kF4},
    KeySequence{"\x1b[[A", 0, scan::kF1}, KeySequence{"\x1b[[B", 0, scan::kF2},
    KeySequence{"\x1b[[C", 0, scan::kF3}, KeySequence{"\x1b[[D", 0, scan::kF4},
    KeySequence{"\x1b[P", 0, scan::kF1}, KeySequence{"\x1b[Q", 0, scan::kF2},
    KeySequence{"\x1b[R", 0, scan::kF3}, KeySequence{"\x1b[S", 0, scan::kF4},
    // F5-F10
    KeySequence{"\x1b[15~", 0, scan::kF5}, KeySequence{"\x1b[[E", 0, scan::kF5},
    KeySequence{"\x1b[17~", 0, scan::kF6}, KeySequence{"\x1b[18~", 0, scan::kF7},
    KeySequence{"\x1b[19~", 0, scan::kF8}, KeySequence{"\x1b[20~", 0, scan::kF9},
    KeySequence{"\x1b[21~", 0, scan::kF10},
    // arrows: normal and application cursor mode, rxvt's shifted and controlled forms
    KeySequence{"\x1b[A", 0, scan::kUp}, KeySequence{"\x1b[B", 0, scan::kDown},
    KeySequence{"\x1b[C", 0, scan::kRight}, KeySequence{"\x1b[D", 0, scan::kLeft},
    KeySequence{"\x1bOA", 0, scan::kUp}, KeySequence{"\x1bOB", 0, scan::kDown},
    KeySequence{"\x1bOC", 0, scan::kRight}, KeySequence{"\x1bOD", 0, scan::kLeft},
    KeySequence{"\x1b[a", 0, scan::kUp}, KeySequence{"\x1b[b", 0, scan::kDown},
    KeySequence{"\x1b[c", 0, scan::kRight}, KeySequence{"\x1b[d", 0, scan::kLeft},
    KeySequence{"\x1bOa", 0, scan::kUp}, KeySequence{"\x1bOb", 0, scan::kDown},
    KeySequence{"\x1bOc", 0, scan::kRight}, KeySequence{"\x1bOd", 0, scan::kLeft},
    // Home and End in their xterm, VT220 and rxvt forms
    KeySequence{"\x1b[H", 0, scan::kHome}, KeySequence{"\x1bOH", 0, scan::kHome},
    KeySequence{"\x1b[1~", 0, scan::kHome}, KeySequence{"\x1b[7~", 0, scan::kHome},
    KeySequence{"\x1b[F", 0, scan::kEnd}, KeySequence{"\x1bOF", 0, scan::kEnd},
    KeySequence{"\x1b[4~", 0, scan::kEnd}, KeySequence{"\x1b[8~", 0, scan::kEnd},
    // the editing block
    KeySequence{"\x1b[2~", 0, scan::kInsert}, KeySequence{"\x1b[3~", 0, scan::kDelete},
    KeySequence{"\x1b[5~", 0, scan::kPageUp}, KeySequence{"\x1b[6~", 0, scan::kPageDown},
    // keypad Enter in application mode, Shift-Tab
    KeySequence{"\x1bOM", '\r', 0}, KeySequence{"\x1b[Z", 0, kShiftTabScan},
};

void Emit(const KeySequence& key, std::string& keys) {
  if (key.ch != 0) {
    keys.push_back(static_cast<char>(key.ch));
  } else {
    keys.push_back('\0');
    keys.push_back(static_cast<char>(key.scan));
  }
}

// rxvt ends its shifted editing keys in "$" (ESC [ 2 $), which is no final byte elsewhere.
bool IsFinal(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || b == '$'; }
bool IsParameter(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }

// Numbers of a parameter text "a;b;c"; an empty or oversized number reads as -1.
std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers;
  int value = -1;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(value);
      value = -1;
    } else if (c >= '0' && c <= '9') {
      if (value < 0) value = 0;
      if (value < 100000) value = value * 10 + (c - '0');
    } else {
      return {};
    }
  }
  numbers.push_back(value);
  return numbers;
}

// ESC [ < b ; x ; y M (press, motion) or m (release).
bool SgrMouse(std::string_view params, char final, MouseReport& report) {
  const std::vector<int> n = Numbers(params.substr(1));
  if (n.size() != 3 || n[0] < 0 || n[1] < 1 || n[2] < 1) return false;
  report.button = n[0] & 3;
  report.wheel = (n[0] & 64) != 0;
  report.motion = (n[0] & 32) != 0;
  report.pressed = final == 'M';
  report.column = n[1];
  report.row = n[2];
  return true;
}

// The X10 form: ESC [ M and three bytes, each 32 above its value.
MouseReport X10Mouse(std::string_view bytes) {
  MouseReport report;
  const int b = static_cast<uint8_t>(bytes[0]) - 32;
  report.button = b & 3;
  report.wheel = (b & 64) != 0;
  report.motion = (b & 32) != 0;
  report.pressed = report.wheel || report.button != 3;
  report.column = static_cast<uint8_t>(bytes[1]) - 32;
  report.row = static_cast<uint8_t>(bytes[2]) - 32;
  return report;
}

}  // namespace

void KeyDecoder::Reset() {
  state_ = State::kGround;
  pending_.clear();
  overflow_ = false;
}

void KeyDecoder::Feed(std::string_view bytes, std::string& keys, std::vector<MouseReport>& mouse) {
  for (char c : bytes) Step(static_cast<uint8_t>(c), keys, mouse);
}

void KeyDecoder::Expire(std::string& keys) {
  if (state_ != State::kUtf8) {
    for (char c : pending_) {
      if (c != '\0') keys.push_back(c);
    }
  }
  Reset();
}

void KeyDecoder::Ground(uint8_t byte, std::string& keys) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    pending_.assign(1, static_cast<char>(kEsc));
  } else if (byte == 0x7F) {
    keys.push_back('\b');
  } else if (byte == 0) {
    // A NUL would read as the start of an extended key.
  } else if (byte >= 0x80) {
    if (byte >= 0xC2 && byte <= 0xF4) {
      state_ = State::kUtf8;
      utf8Left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
      utf8Char_ = byte & (0x3F >> utf8Left_);
    }
  } else {
    keys.push_back(static_cast<char>(byte));
  }
}

void KeyDecoder::Step(uint8_t byte, std::string& keys, std::vector<MouseReport>& mouse) {
  switch (state_) {
    case State::kGround:
      Ground(byte, keys);
      return;
    case State::kUtf8:
      if ((byte & 0xC0) != 0x80) {
        Reset();
        Ground(byte, keys);
        return;
      }
      utf8Char_ = (utf8Char_ << 6) | (byte & 0x3F);
      if (--utf8Left_ == 0) {
        const int b = UnicodeToCp437(utf8Char_);
        if (b >= 0x80) keys.push_back(static_cast<char>(b));
        Reset();
      }
      return;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        pending_.push_back(static_cast<char>(byte));
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        return;
      }
      // ESC and a key typed with Alt, or a second ESC: the first ESC stands alone.
      keys.push_back(static_cast<char>(kEsc));
      Reset();
      Ground(byte, keys);
      return;
    case State::kLinuxFunction:
      pending_.push_back(static_cast<char>(byte));
      Finish(keys, mouse);
      return;
    case State::kX10Mouse:
      pending_.push_back(static_cast<char>(byte));
      if (pending_.size() == 6) {
        const std::string_view report = std::string_view(pending_).substr(3);
        // Each byte is 32 above its value; one below 32 is no report.
        bool valid = true;
        for (char c : report) valid = valid && static_cast<uint8_t>(c) >= 32;
        if (valid) mouse.push_back(X10Mouse(report));
        Reset();
      }
      return;
    case State::kCsi:
    case State::kSs3:
      break;
  }
  // Inside a CSI or SS3 sequence.
  if (state_ == State::kCsi && pending_.size() == 2 && (byte == '[' || byte == 'M')) {
    pending_.push_back(static_cast<char>(byte));
    state_ = byte == '[' ? State::kLinuxFunction : State::kX10Mouse;
    return;
  }
  if (IsFinal(byte)) {
    pending_.push_back(static_cast<char>(byte));
    Finish(keys, mouse);
  } else if (IsParameter(byte) || IsIntermediate(byte)) {
    if (pending_.size() < kLongestSequence) {
      pending_.push_back(static_cast<char>(byte));
    } else {
      overflow_ = true;
    }
  } else {
    // A control character or a byte above 7Fh cannot be part of a sequence: the broken
    // sequence is dropped and the byte taken as typed.
    Reset();
    Ground(byte, keys);
  }
}

void KeyDecoder::Finish(std::string& keys, std::vector<MouseReport>& mouse) {
  const std::string_view seq = pending_;
  const char final = seq.back();
  std::string plain;
  if (overflow_) {
    Reset();
    return;
  }
  if (state_ == State::kLinuxFunction) {
    plain = seq;
  } else if (state_ == State::kSs3) {
    plain = std::string("\x1bO") + final;  // some terminals put a modifier digit in between
  } else {
    const std::string_view params = seq.substr(2, seq.size() - 3);
    if (!params.empty() && params[0] == '<') {
      MouseReport report;
      if ((final == 'M' || final == 'm') && SgrMouse(params, final, report)) {
        mouse.push_back(report);
      }
      Reset();
      return;
    }
    const std::vector<int> n = Numbers(params);
    if (n.empty()) {  // private or intermediate bytes: no key of ours
      Reset();
      return;
    }
    const char plainFinal = final == '$' || final == '^' || final == '@' ? '~' : final;
    plain = "\x1b[";
    // "1" stands for "no number" when a modifier follows it (ESC [ 1 ; 5 A).
    if (n[0] >= 0 && !(n[0] == 1 && plainFinal != '~')) plain += std::to_string(n[0]);
    plain.push_back(plainFinal);
  }
  for (const KeySequence& key : kSequences) {
    if (key.bytes == plain) {
      Emit(key, keys);
      break;
    }
  }
  Reset();
}

}  // namespace platform

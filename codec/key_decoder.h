#pragma once
// Turns the bytes a terminal sends for its keys into the keys of the PC keyboard: function and
// cursor keys (VT, xterm, rxvt and Linux console forms, modifiers ignored) become 0 followed
// by the PC scan code, DEL becomes Backspace, UTF-8 characters become their code page 437
// byte. Mouse reports (SGR and X10 forms) are taken out of the stream and handed back apart.
// An escape sequence that no key of the table matches is dropped whole. A sequence cut short
// stays partial until more bytes come or its waiting time runs out; then its bytes count as
// typed keys, so that a lone ESC stays ESC.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MouseReport {
  int button = 0;  // 0 left, 1 middle, 2 right, 3 not said (a release in the X10 form)
  bool pressed = false;  // false: released
  bool motion = false;  // the pointer moved with the button held
  bool wheel = false;  // a turn of the wheel, not a button
  int column = 1;  // the cell, 1-based, as the terminal reports it
  int row = 1;
};

class KeyDecoder {
 public:
  // How long a partial sequence waits for the rest of its bytes.
  static constexpr int kPartialWaitMs = 50;

  // Decodes bytes read from the terminal; keys are appended to keys in PC form, mouse reports
  // to mouse.
  void Feed(std::string_view bytes, std::string& keys, std::vector<MouseReport>& mouse);
  // Bytes of a sequence or of a UTF-8 character wait for the rest.
  bool Partial() const { return state_ != State::kGround; }
  // The wait ran out: the partial sequence's bytes are keys as typed (a partial UTF-8
  // character is dropped).
  void Expire(std::string& keys);

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFunction, kX10Mouse, kUtf8 };
  void Step(uint8_t byte, std::string& keys, std::vector<MouseReport>& mouse);
  void Ground(uint8_t byte, std::string& keys);
  void Finish(std::string& keys, std::vector<MouseReport>& mouse);
  void Reset();

  State state_ = State::kGround;
  std::string pending_;  // the sequence so far, ESC first
  bool overflow_ = false;  // a sequence too long to keep is consumed up to its end, then dropped
  char32_t utf8Char_ = 0;
  int utf8Left_ = 0;
};

}  // namespace platform

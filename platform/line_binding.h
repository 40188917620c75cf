#pragma once
// A caller's line that the BBS hands over directly, as a DOOR32.SYS drop file does with the
// descriptor of its connection: COM n then uses that descriptor instead of the usual binding.
namespace platform {

class LineBinding {
 public:
  virtual ~LineBinding() = default;
  // fd 0 means standard input and output. Takes effect when the port is first reached, so it
  // must come before the port is opened.
  virtual void UseDescriptor(int comPort, int fd) = 0;
};

// The binding of a platform that takes no handed-over descriptors.
inline LineBinding& NoLineBinding() {
  static class : public LineBinding {
    void UseDescriptor(int, int) override {}
  } none;
  return none;
}

}  // namespace platform

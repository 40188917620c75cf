#pragma once
// How the caller's line is bound, as far as the program's run sequence has a say: a line the
// BBS hands over directly (a DOOR32.SYS drop file names the descriptor of its connection), and
// who sits at the local terminal.
//
// A program that may have been started on its caller's terminal (the game, started by a BBS)
// leaves that terminal alone, neither drawn on nor read, until it knows the terminal is the
// sysop's: from SysopAtTerminal, or once the line is settled and is not that terminal.
namespace platform {

class LineBinding {
 public:
  virtual ~LineBinding() = default;
  // fd 0 means standard input and output; a handle that is no open descriptor means standard
  // input and output too. Takes effect when the port is first reached, so it must come before
  // the port is opened.
  virtual void UseDescriptor(int comPort, int fd) = 0;
  // The sysop started this run at the terminal (a local run from the command line).
  virtual void SysopAtTerminal() {}
  // The command line says the sysop watches this call at the door's terminal (-S). Without it,
  // and without a local logon, a call is headless: the door cannot tell who sits at a
  // terminal, so it never takes one for the sysop's on its own.
  virtual void SysopWatches() {}
  // The line is set up, or none will be (a local logon, a port that cannot open): the
  // terminal is the sysop's only in a call the sysop watches, and never when COM n's line is,
  // or would have been, that terminal. A drop file's local logon (COM0) grants nothing: a
  // caller's name or town may hold "COM0".
  virtual void LineSettled(int /*comPort*/) {}
};

// The binding of a platform that takes no handed-over descriptors.
inline LineBinding& NoLineBinding() {
  static class : public LineBinding {
    void UseDescriptor(int, int) override {}
  } none;
  return none;
}

}  // namespace platform

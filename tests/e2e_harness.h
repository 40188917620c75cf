#pragma once
// End-to-end harness: runs a built program in a pseudo-terminal, as a sysop at a terminal
// would, and reads its screen through a real terminal emulator (libvterm); and reads the
// caller's side of a line (a socket or pseudo-terminal master) the same way, as the caller's
// ANSI-BBS terminal would show it.
//
// Every wait polls the descriptor with a real timeout and returns false when the time runs
// out, so a test reports what it saw instead of hanging.
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

// How the bytes fed to a screen are read. kUtf8 is a VT terminal in UTF-8: the sysop's
// terminal (our mirror sends it UTF-8) and a UTF-8 caller's. The code page 437 caller's
// terminal reads each byte as its PC glyph; an ANSI-BBS one (kCp437Bbs) homes the cursor on
// ESC [ 2 J, a VT one (kCp437Vt) does not.
enum class Charset { kUtf8, kCp437Bbs, kCp437Vt };

struct Colours {
  int foreground = 7;  // PC colour numbers 0-15; bold on a colour 0-7 counts as its bright one
  int background = 0;  // 0-7, or 8-15 for a bright background
  bool blink = false;
  bool bold = false;
  bool reverse = false;
};

class TerminalScreen {
 public:
  TerminalScreen(int columns = 80, int rows = 25, Charset charset = Charset::kUtf8);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void Feed(std::string_view bytes);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Columns and rows from 1. A cell's glyph as code page 437 (a blank is 20h; a glyph the set
  // lacks reads '?').
  uint8_t Byte(int column, int row) const;
  char32_t Glyph(int column, int row) const;
  Colours ColoursAt(int column, int row) const;
  // A row's text as code page 437 bytes, columns first to last.
  std::string RowText(int row, int first = 1, int last = 0) const;
  // Every row, each followed by a line feed.
  std::string Text() const;
  bool Contains(std::string_view text) const;
  int CursorColumn() const;
  int CursorRow() const;
  int Bells() const { return bells_; }
  // What the terminal has answered to the program (a cursor position report, say) since the
  // last call.
  std::string TakeAnswers();

 private:
  void FeedCp437(std::string_view bytes);

  int columns_, rows_;
  Charset charset_;
  struct Vt;
  std::unique_ptr<Vt> vt_;
  int bells_ = 0;
  std::string answers_;
  // The caller's stream: where its escape-sequence parsing stands.
  enum class Parse { kGround, kEscape, kCsi } parse_ = Parse::kGround;
  std::string params_;
  std::string utf8Tail_;  // an unfinished UTF-8 character, kept for the next bytes
};

// Reads a descriptor into a screen.
class ScreenReader {
 public:
  ScreenReader(int fd, int columns, int rows, Charset charset);

  // Reads what is there, waiting at most ms for the first bytes; false once the other end is
  // closed.
  bool Read(int ms);
  // Reads until the condition holds (true) or the time runs out (false).
  bool WaitFor(const std::function<bool()>& condition, int timeoutMs);
  bool WaitForText(std::string_view text, int timeoutMs = 5000);
  // The terminal's answers to the program's queries go back to it (a real terminal's do); off,
  // the terminal never answers.
  void SetAnswering(bool on) { answering_ = on; }
  // Reads for a while, to take in whatever comes.
  void Pump(int ms);
  void Send(std::string_view bytes);

  TerminalScreen& Screen() { return screen_; }
  // Every byte read so far.
  const std::string& Received() const { return received_; }
  bool Closed() const { return closed_; }
  int Fd() const { return fd_; }

 protected:
  void SetFd(int fd) { fd_ = fd; }
  std::function<void()> onIdle_;  // runs between reads (to notice a program's end)

 private:
  int fd_;
  TerminalScreen screen_;
  std::string received_;
  bool closed_ = false;
  bool answering_ = false;
};

// The caller's side of a line: bytes from any descriptor (socket, pseudo-terminal master)
// shown as the caller's terminal shows them, an ANSI-BBS one unless told otherwise. Like a
// real terminal it answers the door's queries (the cursor position request at the start of a
// call). The descriptor stays the caller's to close.
class LineScreen : public ScreenReader {
 public:
  explicit LineScreen(int fd, Charset charset = Charset::kCp437Bbs, int columns = 80, int rows = 25)
      : ScreenReader(fd, columns, rows, charset) {
    SetAnswering(true);
  }
};

struct ProgramOptions {
  std::string path;
  std::vector<std::string> args;  // without the program's name
  std::string workingDirectory;   // empty: the test's own
  int columns = 80;
  int rows = 25;
  std::vector<std::pair<std::string, std::string>> environment;  // added or replaced
  // Standard input, output and error on /dev/null instead of the terminal, which stays the
  // controlling terminal (as for a door whose standard descriptors are the caller's line).
  bool standardStreamsToNull = false;
  // Standard input from this file instead of the terminal (a BBS that runs the door with
  // "</dev/null"), standard output and error staying on it.
  std::string standardInputFrom;
  // A descriptor (inherited, not close-on-exec) for standard input and output instead of the
  // terminal (a socket, as an inetd-style BBS hands the caller over); standard error stays on
  // the terminal unless standardErrorToNull.
  int standardInputOutput = -1;
  bool standardErrorToNull = false;
  // Signals the program inherits as ignored (as from nohup or a background start).
  std::vector<int> ignoredSignals;
  // Who reads the terminal: the sysop (our UTF-8 mirror) or a caller (an ANSI-BBS terminal).
  Charset charset = Charset::kUtf8;
};

// A program on a terminal (the sysop's, or a caller's as a BBS runs a door): the slave of a
// pseudo-terminal is its controlling terminal and (unless told otherwise) its standard
// descriptors.
class PtyProgram : public ScreenReader {
 public:
  explicit PtyProgram(const ProgramOptions& options);
  ~PtyProgram();  // a program still running is killed
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Reads the screen until the program ends; false when it still runs after the timeout.
  bool WaitForExit(int timeoutMs = 5000);
  bool Running();
  // The exit code, or -1 when it has not exited normally.
  int ExitCode() const { return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  // The signal that ended it, or 0.
  int TermSignal() const { return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }
  void Signal(int sig);
  // A new terminal size; the program gets SIGWINCH. The screen keeps its size.
  void Resize(int columns, int rows);
  // The terminal's master side closes, as a caller's connection ends: the program's side
  // hangs up. The screen keeps what it showed.
  void HangUp();

  // The terminal's modes as the program found them, and as they are now.
  const termios& InitialModes() const { return initialModes_; }
  termios Modes() const;

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  termios initialModes_{};
  bool exited_ = false;
  int status_ = 0;
};

// Line modes that only raw mode turns off: echo, line editing, key signals, CR to LF, output
// processing. True when all are on, as on a fresh terminal.
bool CookedModes(const termios& modes);

}  // namespace e2e

/*
 * Runs a program on a pseudo-terminal and keeps the picture its caller would see. Bytes read from
 * the descriptor are kept raw and also fed to libvterm, whose replies to terminal queries go back
 * to the program when answering is on. Nothing is read in the background: the screen moves on only
 * while a test waits or pumps. The waiting loop also calls an idle hook, through which a program's
 * end is noticed and its exit status collected.
 */
#include "tests/e2e_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>

#include "platform/cp437.h"

namespace e2e {
namespace {

// The monotonic clock keeps deadlines right when the system's time is set during a test.
int64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// PC colour numbers against the ANSI order; the mapping is its own inverse.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// ANSI puts red at 1 and PC colours put it at 4, so index 1 gives 4 and bright red, index 9, gives
// 4 + 8 = 12. Indexes from 16 up have no PC number and give the fallback.
int PcColour(const VTermColor& c, int fallback) {
  if (!VTERM_COLOR_IS_INDEXED(&c)) return fallback;  // the terminal's default colour
  const int i = c.indexed.idx;
  if (i >= 16) return fallback;
  return kPcOfAnsi[i & 7] + (i & 8);
}

}  // namespace

// The screen belongs to the VTerm and goes with it, so vt alone is freed.
struct TerminalScreen::Vt {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  ~Vt() {
    if (vt != nullptr) vterm_free(vt);
  }
};

// libvterm is given this object's address for both callbacks, so the object must stay where it was
// built. UTF-8 input is on for every charset because FeedCp437 converts its bytes to UTF-8 first.
TerminalScreen::TerminalScreen(int columns, int rows, Charset charset)
    : columns_(columns), rows_(rows), charset_(charset), vt_(std::make_unique<Vt>()) {
  vt_->vt = vterm_new(rows, columns);
  vterm_set_utf8(vt_->vt, 1);
  vt_->screen = vterm_obtain_screen(vt_->vt);
  // libvterm keeps the pointer to this table instead of a copy, so the table has to outlive the
  // constructor.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks cb{};
    cb.bell = [](void* user) {
      ++static_cast<TerminalScreen*>(user)->bells_;
      return 1;
    };
    return cb;
  }();
  vterm_screen_set_callbacks(vt_->screen, &callbacks, this);
  vterm_screen_reset(vt_->screen, 1);
  vterm_output_set_callback(
      vt_->vt,
      [](const char* bytes, size_t length, void* user) {
        static_cast<TerminalScreen*>(user)->answers_.append(bytes, length);
      },
      this);
}

// The swap leaves answers_ empty, so no answer is sent twice.
std::string TerminalScreen::TakeAnswers() {
  std::string answers;
  answers.swap(answers_);
  return answers;
}

// Defined here because unique_ptr needs the complete Vt to delete it.
TerminalScreen::~TerminalScreen() = default;

// libvterm takes a UTF-8 character cut in two by the reads as two wrong ones: an unfinished
// character at the end waits for the next bytes.
void TerminalScreen::Feed(std::string_view bytes) {
  if (charset_ != Charset::kUtf8) {
    FeedCp437(bytes);
    return;
  }
  std::string text = utf8Tail_ + std::string(bytes);
  utf8Tail_.clear();
  // Steps back over at most three continuation bytes, the most one character can have, so that
  // text[start - 1] is where the last character begins.
  size_t start = text.size();
  while (start > 0 && text.size() - start < 3 &&
         (static_cast<uint8_t>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
  }
  if (start > 0) {
    const uint8_t lead = static_cast<uint8_t>(text[start - 1]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // If a read ends in E2 82, the lead asks for 3 bytes and 2 are there, so both wait in
    // utf8Tail_. When AC arrives, the three go in together.
    if (length > 1 && text.size() - (start - 1) < length) {
      utf8Tail_ = text.substr(start - 1);
      text.resize(start - 1);
    }
  }
  vterm_input_write(vt_->vt, text.data(), text.size());
}

// Printable bytes become their code page 437 glyphs; control bytes and escape sequences go
// through as they are; for an ANSI-BBS terminal ESC [ 2 J is followed by a home.
void TerminalScreen::FeedCp437(std::string_view bytes) {
  // parse_ and params_ live in the object, so a sequence cut in two by the reads is still
  // followed.
  std::string out;
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    switch (parse_) {
      case Parse::kGround:
        if (b == 0x1B) {
          parse_ = Parse::kEscape;
          out.push_back(c);
        } else if (b < 0x20) {
          out.push_back(c);
        } else {
          platform::AppendUtf8(out, platform::Cp437ToUnicode(b));
        }
        break;
      case Parse::kEscape:
        out.push_back(c);
        if (b == '[') {
          parse_ = Parse::kCsi;
          params_.clear();
        } else {
          parse_ = Parse::kGround;
        }
        break;
      case Parse::kCsi:
        out.push_back(c);
        // A byte from 0x40 to 0x7E ends the sequence. The home is added right behind the J, so
        // that text later in the same read is already drawn from the top left.
        if (b >= 0x40 && b <= 0x7E) {
          parse_ = Parse::kGround;
          if (b == 'J' && params_ == "2" && charset_ == Charset::kCp437Bbs) out += "\x1b[H";
        } else if (b < 0x20 || b > 0x7E) {
          parse_ = Parse::kGround;
        } else {
          params_.push_back(c);
        }
        break;
    }
  }
  vterm_input_write(vt_->vt, out.data(), out.size());
}

// Columns and rows count from 1 here and from 0 in libvterm. A place outside the screen and a cell
// never written both read as a space.
char32_t TerminalScreen::Glyph(int column, int row) const {
  VTermScreenCell cell{};
  if (vterm_screen_get_cell(vt_->screen, VTermPos{row - 1, column - 1}, &cell) == 0) return U' ';
  return cell.chars[0] == 0 ? U' ' : cell.chars[0];
}

// A glyph that code page 437 lacks reads as a question mark.
uint8_t TerminalScreen::Byte(int column, int row) const {
  const int b = platform::UnicodeToCp437(Glyph(column, row));
  return b < 0 ? '?' : static_cast<uint8_t>(b);
}

Colours TerminalScreen::ColoursAt(int column, int row) const {
  VTermScreenCell cell{};
  Colours c;
  if (vterm_screen_get_cell(vt_->screen, VTermPos{row - 1, column - 1}, &cell) == 0) return c;
  c.bold = cell.attrs.bold != 0;
  c.blink = cell.attrs.blink != 0;
  c.reverse = cell.attrs.reverse != 0;
  c.foreground = PcColour(cell.fg, 7);
  c.background = PcColour(cell.bg, 0);
  // Bold shows as the bright colour, as on a PC: 4 becomes 12. A colour that is already bright
  // stays as it is.
  if (c.bold && c.foreground < 8) c.foreground += 8;
  return c;
}

// Both ends are included, and a last of 0 or beyond the width means the whole row. The text has
// one code page 437 byte for each column.
std::string TerminalScreen::RowText(int row, int first, int last) const {
  if (last <= 0 || last > columns_) last = columns_;
  std::string text;
  for (int column = first; column <= last; ++column)
    text.push_back(static_cast<char>(Byte(column, row)));
  return text;
}

std::string TerminalScreen::Text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += RowText(row) + "\n";
  return text;
}

// Looks at one row at a time, so a text that wraps onto the next row is not found.
bool TerminalScreen::Contains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

int TerminalScreen::CursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_->vt), &pos);
  return pos.col + 1;
}

int TerminalScreen::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_->vt), &pos);
  return pos.row + 1;
}

ScreenReader::ScreenReader(int fd, int columns, int rows, Charset charset)
    : fd_(fd), screen_(columns, rows, charset) {}

// False means that no more input can come. True does not promise that bytes arrived: a timeout
// gives it too.
bool ScreenReader::Read(int ms) {
  if (closed_ || fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  const int ready = poll(&p, 1, ms);
  if (ready <= 0) return true;
  char buffer[65536];
  const ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    received_.append(buffer, static_cast<size_t>(n));
    screen_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    const std::string answers = screen_.TakeAnswers();
    // A program may stand waiting for its answer, such as a cursor position, so it goes out at
    // once. With answering_ off it is dropped, as it has already been taken from the screen.
    if (answering_ && !answers.empty()) Send(answers);
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  closed_ = true;  // end of file, or EIO once a pseudo-terminal's program has gone
  return false;
}

bool ScreenReader::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  while (true) {
    if (condition()) return true;
    const int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    // Slices of at most 20 ms let the condition and onIdle_ run even while the program is silent.
    if (!Read(static_cast<int>(left < 20 ? left : 20))) {
      if (condition()) return true;
      // Nothing more will come; wait out the time only for a condition that does not need
      // input (a program's end).
      if (onIdle_) onIdle_();
      // The hook may just have noticed the program's end, so the condition gets another look
      // before the deadline counts.
      if (condition()) return true;
      if (NowMs() >= deadline) return false;
      // Read returns at once on a closed descriptor, and without this sleep the loop would spin.
      usleep(5000);
      continue;
    }
    if (onIdle_) onIdle_();
  }
}

bool ScreenReader::WaitForText(std::string_view text, int timeoutMs) {
  return WaitFor([&] { return screen_.Contains(text); }, timeoutMs);
}

void ScreenReader::Pump(int ms) {
  const int64_t deadline = NowMs() + ms;
  while (NowMs() < deadline) {
    const int64_t left = deadline - NowMs();
    if (!Read(static_cast<int>(left < 20 ? left : 20))) break;
  }
}

void ScreenReader::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // A door that has gone must fail the test, not end it with SIGPIPE.
    ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // A pseudo-terminal is no socket, so send fails with ENOTSOCK and write does the work.
    if (n < 0 && errno == ENOTSOCK) n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The reader starts with no descriptor and gets the master once the fork has succeeded. After a
// failed openpty or fork, reads return false.
PtyProgram::PtyProgram(const ProgramOptions& options)
    : ScreenReader(-1, options.columns, options.rows, options.charset) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
  // Keeps this terminal's master out of programs started later, which would otherwise hold it open
  // after HangUp.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave, &initialModes_);
  std::vector<std::string> args{options.path};
  args.insert(args.end(), options.args.begin(), options.args.end());
  pid_ = fork();
  if (pid_ == 0) {
    close(master_);
    login_tty(slave);  // a new session with the slave as its terminal and standard descriptors
    // The redirections below run in order and a later one wins: with standardStreamsToNull and
    // standardInputOutput both set, only standard error stays on /dev/null. The pseudo-terminal
    // remains the controlling terminal throughout.
    if (options.standardStreamsToNull) {
      const int null = open("/dev/null", O_RDWR);
      for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
      if (null > 2) close(null);
    }
    if (options.standardInputOutput >= 0) {
      dup2(options.standardInputOutput, 0);
      dup2(options.standardInputOutput, 1);
    }
    if (options.standardErrorToNull) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      if (null > 2) close(null);
    }
    // Opened before the change of folder, so a relative name counts from the test's own folder.
    if (!options.standardInputFrom.empty()) {
      const int in = open(options.standardInputFrom.c_str(), O_RDONLY);
      // Exit codes tell the failed step: 125 this file, 126 the folder, 127 execv. _exit keeps the
      // child from running the test's exit handlers.
      if (in < 0) _exit(125);
      dup2(in, 0);
      if (in > 0) close(in);
    }
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
      _exit(126);
    signal(SIGPIPE, SIG_DFL);  // the test's own disposition is not the program's
    // An ignored signal stays ignored across execv. Coming after the default for SIGPIPE, this
    // list can still ignore that one.
    for (int sig : options.ignoredSignals) signal(sig, SIG_IGN);
    // Set before the environment below, so that a test can replace it.
    setenv("TERM", "xterm", 1);
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Our copy of the slave stays open, so that the terminal lives on while the program has
  // none of its descriptors open (it may reopen it as /dev/tty) and reads never end in EIO.
  slave_ = slave;
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  if (pid_ < 0) return;
  SetFd(master_);
  // Any wait now also collects the ended program, not just WaitForExit.
  onIdle_ = [this] { Running(); };
}

PtyProgram::~PtyProgram() {
  // Running comes first so that a program already collected is not signalled: its process number
  // may belong to another by then.
  if (pid_ > 0 && Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

bool PtyProgram::Running() {
  // Once the program is collected, a second waitpid would fail and make it look alive, so exited_
  // settles the answer.
  if (pid_ <= 0 || exited_) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
  return !exited_;
}

bool PtyProgram::WaitForExit(int timeoutMs) {
  const bool ended = WaitFor([this] { return !Running(); }, timeoutMs);
  // What the program wrote last may still wait in the terminal.
  while (ended && master_ >= 0 && Read(0) && !Closed()) {
    pollfd p{master_, POLLIN, 0};
    // Read(0) returns true with nothing waiting, and the open slave prevents an end of file. This
    // check is what ends the loop.
    if (poll(&p, 1, 0) <= 0) break;
  }
  return ended;
}

void PtyProgram::Signal(int sig) {
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

void PtyProgram::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // The kernel tells the program with SIGWINCH. The TerminalScreen keeps the size it was built
  // with.
  ioctl(master_, TIOCSWINSZ, &size);
}

// The reader lets go of the descriptor before it is closed, and the -1 values keep the destructor
// from closing either end again.
void PtyProgram::HangUp() {
  SetFd(-1);
  for (int* fd : {&master_, &slave_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

// On Linux the master reports the modes the program set on its side. After HangUp the call fails
// and the modes stay all zero, which CookedModes takes as not cooked.
termios PtyProgram::Modes() const {
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

bool CookedModes(const termios& t) {
  return (t.c_lflag & ECHO) && (t.c_lflag & ICANON) && (t.c_lflag & ISIG) && (t.c_iflag & ICRNL) &&
         (t.c_oflag & OPOST);
}

}  // namespace e2e

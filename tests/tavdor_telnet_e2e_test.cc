// The built TAVDOR as the telnet server of its calls, started inetd style by socat on a
// loopback port, called by Debian's own telnet clients in a UTF-8 tmux pane (and under luit as
// a code page 437 terminal): the keys come one by one without Enter, the terminal's answer to
// the character set question never shows, the character set is right, and the board on the
// caller's screen is the board on the sysop's. A DOOR32.SYS socket is sent what it always was,
// unless the sysop says -T.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codec/cp437.h"
#include "tests/caller_line_test_support.h"
#include "tests/e2e_harness.h"
#include "tests/play_folder_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = 20000;  // generous: a loaded machine runs the game's pauses late
constexpr const char* kAnsiQuestion = "Are You Using ANSI Graphics ?? (Y/n)";
constexpr const char* kMenuLine = " [Q]  Quit Back to BBS";
constexpr const char* kProbe = "\r\xc3\xa9\x1b[6n";

// A program by its name on the PATH, or "" when it is not installed.
std::string Which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// A loopback port nobody listens on now.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(s);
  return port;
}

// True once something listens on the loopback port (as /proc/net/tcp shows), without
// connecting: socat without fork takes one connection only.
bool Listening(int port) {
  char local[32];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::ifstream table("/proc/net/tcp");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, address, remote, state;
    fields >> slot >> address >> remote >> state;
    if (address == local && state == "0A") return true;
  }
  return false;
}

// Decodes UTF-8 text into code page 437 bytes, as the sysop's screen's rows are read.
std::string Cp437Of(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t b = static_cast<uint8_t>(utf8[i]);
    const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t ch = length == 1 ? b : b & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      ch = (ch << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    }
    i += length;
    const int byte = platform::UnicodeToCp437(ch);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

std::string TrimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The caller's terminal: one tmux pane of a server of its own, running the client.
class CallerPane {
 public:
  CallerPane(const std::string& command, int columns, int rows)
      : socket_("tavdor-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++count_)) {
    Tmux("new-session -d -s caller -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
         " " + Quoted("env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + command + "; sleep 60"));
  }
  ~CallerPane() { Tmux("kill-server"); }

  // The pane's rows, each as code page 437 bytes.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    std::istringstream text(Output(Command("capture-pane -p -t caller")));
    std::string row;
    while (std::getline(text, row)) rows.push_back(Cp437Of(row));
    return rows;
  }
  std::string Text() {
    std::string all;
    for (const std::string& row : Rows()) all += row + "\n";
    return all;
  }
  bool Shows(const std::string& text) { return Text().find(text) != std::string::npos; }
  // Keys as typed: each byte by itself, no Enter after them.
  void Type(const std::string& keys) { Tmux("send-keys -t caller -l " + Quoted(keys)); }
  void Enter() { Tmux("send-keys -t caller Enter"); }
  // The caller closes the client's window.
  void Close() { Tmux("kill-server"); }

 private:
  static std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  std::string Command(const std::string& args) const {
    return "tmux -L " + socket_ + " -f /dev/null -u " + args + " 2>/dev/null";
  }
  void Tmux(const std::string& args) { (void)std::system(Command(args).c_str()); }

  std::string socket_;
  static inline int count_ = 0;
};

class TavdorTelnetE2eTest : public PlayFolderTest {
 protected:
  void SetUp() override {
    PlayFolderTest::SetUp();
    for (const char* tool : {"socat", "tmux", "luit", "inetutils-telnet", "telnet-ssl"}) {
      if (Which(tool).empty()) GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh)";
    }
  }

  // TAVDOR.CFG for a DORINFO1.DEF caller on COM1 (line 19 when given), and the drop file.
  void Configure(const std::string& dropFile = "DORINFO1.DEF") {
    std::string text;
    for (const std::string& line :
         {std::string(), std::string("1"), std::string("2400"), std::string("Jack Sysop"),
          std::string("Harbour Lights BBS"), folder.Path(), dropFile,
          std::string(dropFile == "DOOR32.SYS" ? "6" : "7"),
          std::string(dropFile == "DOOR32.SYS" ? "6" : "8"),
          std::string(dropFile == "DOOR32.SYS" ? "3" : "5"),
          std::string(dropFile == "DOOR32.SYS" ? "9 0" : "12 0"), std::string("0 0"),
          std::string("9am"), std::string("12"), std::string("1"), std::string("1"),
          std::string()}) {
      text += line + "\r\n";
    }
    TempFolder::Write(folder / "TAVDOR.CFG", text);
    TempFolder::Write(folder / "DORINFO1.DEF",
                      "HARBOUR LIGHTS BBS\r\nJACK\r\nSYSOP\r\nCOM1\r\n9600 BAUD,N,8,1\r\n0\r\n"
                      "JOHN\r\nSMITH\r\nTOWN\r\n1\r\n100\r\n45\r\n-1\r\n");
  }

  // socat listening on the port and starting the door for the one caller, on a terminal of
  // the sysop's (-S; standard error away from that terminal, or it would not be the console):
  // with nofork the door gets the TCP socket, without it a socket pair.
  e2e::ProgramOptions Socat(int port, bool nofork, const std::string& doorArgs) {
    e2e::ProgramOptions options;
    options.path = Which("socat");
    options.workingDirectory = folder.Path();
    options.standardErrorToNull = true;
    options.args = {"TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                    "EXEC:'./TAVDOR -S" + doorArgs + "'" + (nofork ? ",nofork" : "")};
    return options;
  }
};

// Waits (bounded) until the caller's pane shows the text, reading the sysop's terminal
// meanwhile.
bool Await(e2e::PtyProgram& sysop, CallerPane& caller, const std::string& text) {
  return sysop.WaitFor([&] { return caller.Shows(text); }, kWaitMs);
}

// The sysop's screen's rows 1-24 and the caller's, where their glyphs differ.
std::string Differences(e2e::PtyProgram& sysop, CallerPane& caller) {
  const std::vector<std::string> rows = caller.Rows();
  std::string differences;
  for (int row = 1; row <= 24; ++row) {
    std::string mine = sysop.Screen().RowText(row);
    // The sysop's screen's hint for the sysop alone.
    static const std::string kHint = " SysOp .. Press [F5] to Join Game..... ";
    if (const size_t at = mine.find(kHint); at != std::string::npos) {
      mine.replace(at, kHint.size(), std::string(kHint.size(), ' '));
    }
    mine = TrimRight(mine);
    const std::string theirs = row <= static_cast<int>(rows.size()) ? TrimRight(rows[row - 1]) : "";
    if (mine != theirs) {
      differences +=
          "row " + std::to_string(row) + "\n sysop:  " + mine + "\n caller: " + theirs + "\n";
    }
  }
  return differences;
}

struct Client {
  const char* what;
  std::string command;  // %p: the port
  bool nofork;
  std::string doorArgs;
};

std::string WithPort(std::string command, int port) {
  const size_t at = command.find("%p");
  return command.replace(at, 2, std::to_string(port));
}

// A whole start of a call with each client: connected, the question within a moment (the
// figure is recorded), a single key answers it, the menu, the colour choice, and the board at
// the roll for start, on the caller's screen as on the sysop's.
TEST_F(TavdorTelnetE2eTest, EveryTelnetClientPlaysInCharacterModeWithTheBoardDrawnRight) {
  const Client clients[] = {
      {"inetutils telnet, UTF-8, socat nofork", "inetutils-telnet 127.0.0.1 %p", true, ""},
      {"telnet-ssl, UTF-8, socat with a socket pair and -T", "telnet-ssl 127.0.0.1 %p", false,
       " -T"},
      {"inetutils telnet under luit as code page 437, socat nofork",
       "luit -encoding CP437 -- inetutils-telnet 127.0.0.1 %p", true, ""},
      {"telnet-ssl under luit as code page 437, socat nofork",
       "luit -encoding CP437 -- telnet-ssl 127.0.0.1 %p", true, ""},
  };
  for (const Client& c : clients) {
    SCOPED_TRACE(c.what);
    Configure();
    const int port = FreePort();
    e2e::PtyProgram sysop(Socat(port, c.nofork, c.doorArgs));
    ASSERT_TRUE(sysop.Started());
    ASSERT_TRUE(sysop.WaitFor([&] { return Listening(port); }, kWaitMs));
    const auto connected = Clock::now();
    CallerPane caller(WithPort(c.command, port), 80, 25);
    ASSERT_TRUE(Await(sysop, caller, kAnsiQuestion)) << caller.Text();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - connected).count();
    // The time from connect to the ANSI question: a figure for the record, not a bound.
    RecordProperty("ansi_question_after_ms_" + std::to_string(&c - clients), std::to_string(ms));
    std::printf("%s: the ANSI question %lld ms after connecting\n", c.what,
                static_cast<long long>(ms));
    EXPECT_FALSE(caller.Shows("6;2R") || caller.Shows("6;3R") || caller.Shows("[6n"))
        << "the cursor report shows\n"
        << caller.Text();
    EXPECT_FALSE(caller.Shows("window is")) << "an 80 x 25 window is large enough";
    caller.Type("y");  // no Enter: character mode
    ASSERT_TRUE(Await(sysop, caller, kMenuLine)) << caller.Text();
    caller.Type("b");
    ASSERT_TRUE(Await(sysop, caller, "Press <ENTER> when Done....")) << caller.Text();
    caller.Enter();
    ASSERT_TRUE(Await(sysop, caller, " ROLL For Start <ENTER> ")) << caller.Text();
    // The sysop's terminal and the caller's may each still be catching up.
    sysop.WaitFor([&] { return Differences(sysop, caller).empty(); }, kWaitMs);
    EXPECT_EQ(Differences(sysop, caller), "");
    caller.Close();
    EXPECT_TRUE(sysop.WaitForExit(kWaitMs)) << "the door ends when the caller hangs up";
  }
}

// A window smaller than the door's screens: one line says so, before the ANSI question.
TEST_F(TavdorTelnetE2eTest, ANarrowWindowIsToldOfBeforeTheQuestion) {
  Configure();
  const int port = FreePort();
  e2e::PtyProgram sysop(Socat(port, true, ""));
  ASSERT_TRUE(sysop.Started());
  ASSERT_TRUE(sysop.WaitFor([&] { return Listening(port); }, kWaitMs));
  CallerPane caller("telnet-ssl 127.0.0.1 " + std::to_string(port), 64, 20);
  ASSERT_TRUE(Await(sysop, caller, kAnsiQuestion)) << caller.Text();
  const std::string text = caller.Text();
  const size_t notice = text.find(" Your window is 64 x 20; this door needs 80 x 24.");
  ASSERT_NE(notice, std::string::npos) << text;
  EXPECT_LT(notice, text.find(kAnsiQuestion));
  caller.Type("y");
  EXPECT_TRUE(Await(sysop, caller, " Selection? =>")) << caller.Text();
  caller.Close();
  EXPECT_TRUE(sysop.WaitForExit(kWaitMs));
}

// A DOOR32.SYS socket comes from a BBS that has negotiated: the caller gets the bytes it always
// got, the character set question first. With -T the door offers its options first.
TEST_F(TavdorTelnetE2eTest, ADoor32SocketIsOfferedNothingUnlessTheSysopSays) {
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "-T" : "no -T");
    Connection line = Connection::Tcp();
    ASSERT_GE(line.door, 0);
    Configure("DOOR32.SYS");
    TempFolder::Write(folder / "door32.sys",
                      "2\r\n" + std::to_string(line.door) +
                          "\r\n38400\r\nMystic 1.12\r\n7\r\nJANE CALLER\r\nJane\r\n100\r\n60\r\n"
                          "1\r\n1\r\n");
    e2e::ProgramOptions options;
    options.path = folder / "TAVDOR";
    options.workingDirectory = folder.Path();
    if (marked) options.args = {"-T"};
    e2e::PtyProgram sysop(options);
    ASSERT_TRUE(sysop.Started());
    line.ProgramStarted();
    e2e::LineScreen caller(line.caller, e2e::Charset::kUtf8);
    ASSERT_TRUE(caller.WaitFor([&] { return caller.Received().size() >= 7; }, kWaitMs));
    if (marked) {
      EXPECT_EQ(caller.Received().rfind("\xff\xfb\x01", 0), 0u) << "WILL ECHO first";
    } else {
      EXPECT_EQ(caller.Received().rfind(kProbe, 0), 0u);
      ASSERT_TRUE(caller.WaitForText(kAnsiQuestion, kWaitMs)) << caller.Screen().Text();
      EXPECT_EQ(caller.Received().find('\xff'), std::string::npos) << "no telnet command";
    }
    line.HangUp();
    EXPECT_TRUE(sysop.WaitForExit(kWaitMs));
  }
}

}  // namespace

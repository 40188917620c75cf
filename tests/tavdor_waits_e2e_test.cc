// The built programs as they wait: what a caller types ahead is dropped where the program
// purges, a paste into the chat arrives whole, a caller who never reads still hangs up at once,
// and a sysop's terminal that goes away ends a local program but never a caller's call.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <string>

#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"
#include "tests/remote_call_fixture.h"

namespace {

using namespace remote_call;

class TavdorWaitsE2eTest : public RemoteCallTest {
 protected:
  e2e::ProgramOptions LocalSighupIgnored(const std::string& program,
                                         std::vector<std::string> args) {
    e2e::ProgramOptions options;
    options.path = folder / program;
    options.args = std::move(args);
    options.workingDirectory = folder.Path();
    options.ignoredSignals = {SIGHUP};  // as under nohup
    return options;
  }
};

// A known caller gets no ANSI question: the door pauses a second, then shows the menu, whose
// purge drops what the caller typed during the pause (on a PC the interrupt routine had put it
// in the ring by then). Typed during the pause, Q must not end the call.
TEST_F(TavdorWaitsE2eTest, AKeyTypedDuringAPauseIsDroppedByTheNextPurge) {
  TempFolder::Write(folder / "TAVDOR.RNX", "100.00" + std::string(14, ' ') + "2" +
                                               std::string(14, ' ') + "0" + std::string(15, ' ') +
                                               "Jane Caller\r\n");
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  // The sysop's status line is drawn as the door's first pause begins.
  ASSERT_TRUE(sysop.WaitForText("Jane Caller", kWaitMs)) << sysop.Screen().Text();
  caller.Send("Q");
  ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  caller.Pump(1000);
  EXPECT_FALSE(caller.Screen().Contains(" Returning to ")) << "the Q typed in the pause acted";
  caller.Send("Q");
  ASSERT_TRUE(caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs));
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

// The sysop opens the chat with F1 and the caller pastes 4 KB, far more than the receive ring
// holds: every line arrives, in order, and both screens end alike.
TEST_F(TavdorWaitsE2eTest, APasteIntoTheChatArrivesWholeOnBothScreens) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  ASSERT_TRUE(AtMenu(sysop));
  sysop.Send("\x1bOP");  // F1
  ASSERT_TRUE(caller.WaitForText("Your Input", kWaitMs)) << caller.Screen().Text();
  Settle(caller);

  std::string paste, words;
  for (int n = 0; paste.size() < 4096; ++n) {
    const std::string word = "w" + std::to_string(1000 + n);
    paste += word + "\r";
    words += word;
  }
  const size_t mark = caller.Received().size();
  caller.Send(paste);
  const std::string last = "w" + std::to_string(1000 + static_cast<int>(words.size() / 5) - 1);
  ASSERT_TRUE(caller.WaitForText(last, kWaitMs)) << caller.Screen().Text();
  Settle(caller);

  // The caller's echo, escape sequences left out: each word once, in order (a scroll of the
  // half keeps its last line, which may repeat the word before).
  std::string echo;
  const std::string& raw = caller.Received();
  for (size_t i = mark; i < raw.size(); ++i) {
    if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
      for (i += 2; i < raw.size() && !std::isalpha(static_cast<unsigned char>(raw[i]));) ++i;
      continue;
    }
    echo.push_back(raw[i]);
  }
  std::string seen;
  for (size_t at = echo.find('w'); at != std::string::npos; at = echo.find('w', at + 1)) {
    const std::string word = echo.substr(at, 5);
    if (word.size() < 5 || word.find_first_not_of("0123456789", 1) != std::string::npos) continue;
    if (seen.size() < 5 || seen.compare(seen.size() - 5, 5, word) != 0) seen += word;
  }
  EXPECT_EQ(seen, words);
  auto sameScreen = [&] {
    for (int row = 14; row <= 24; ++row) {  // the caller's half
      if (sysop.Screen().RowText(row) != caller.Screen().RowText(row)) return false;
    }
    return true;
  };
  if (!sysop.WaitFor(sameScreen, 5000)) {
    for (int row = 14; row <= 24; ++row) {
      EXPECT_EQ(sysop.Screen().RowText(row), caller.Screen().RowText(row)) << "row " << row;
    }
  }
  EXPECT_TRUE(sysop.Screen().Contains(last));

  sysop.Send("\x1b");  // the sysop ends the chat
  ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  caller.Send("Q");
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

// The caller keeps asking for pages and never reads them; the door's output backs up. When the
// caller hangs up the door ends at once all the same.
TEST_F(TavdorWaitsE2eTest, ACallerWhoNeverReadsStillHangsUpAtOnce) {
  Connection line = Connection::SocketPair();
  int small = 4096;
  ::setsockopt(line.door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  // From here on the caller reads nothing.
  for (int i = 0; i < 15; ++i) {
    for (const char* key : {"i", "\r", "\r"}) {
      caller.Send(key);
      ::usleep(100 * 1000);
    }
  }
  sysop.Pump(200);
  ASSERT_FALSE(sysop.WaitForExit(0)) << "the door must wait for its caller";
  line.HangUp();
  ExpectCleanHangup(sysop);
}

// The sysop's terminal goes away (its window closed) while a caller plays: the kernel's SIGHUP
// is the terminal's, not the caller's, and the call goes on headless.
TEST_F(TavdorWaitsE2eTest, ARemoteDoorOutlivesItsSysopsTerminal) {
  Connection line = Connection::SocketPair();
  Door32(line.door);
  e2e::PtyProgram sysop(Remote());
  line.ProgramStarted();
  e2e::LineScreen caller(line.caller);
  ReachMenu(caller);
  ASSERT_TRUE(AtMenu(sysop));
  sysop.HangUp();
  caller.Pump(1000);
  ASSERT_FALSE(sysop.WaitForExit(0)) << "the door ended with its sysop's terminal";
  caller.Send("i");
  ASSERT_TRUE(caller.WaitForText("Press <ENTER>..", kWaitMs)) << caller.Screen().Text();
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitForText("   Rolling Doubles:", kWaitMs)) << caller.Screen().Text();
  caller.Send("\r");
  ASSERT_TRUE(AtMenu(caller)) << caller.Screen().Text();
  caller.Send("Q");
  ASSERT_TRUE(caller.WaitForText(" Returning to Harbour Lights BBS", kWaitMs));
  ASSERT_TRUE(sysop.WaitForExit(kWaitMs));
  EXPECT_EQ(sysop.ExitCode(), 0);
}

// A local program ignoring SIGHUP (started under nohup) whose terminal goes away ends as after
// a hang-up instead of running on without one.
TEST_F(TavdorWaitsE2eTest, ALocalProgramEndsWhenItsTerminalGoesAway) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* ready;
  } cases[] = {{"TAVDOR", {"jane", "caller"}, kMenuPrompt}, {"setup", {}, "Configuration"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    e2e::PtyProgram program(LocalSighupIgnored(c.program, c.args));
    ASSERT_TRUE(program.WaitForText(c.ready, kWaitMs)) << program.Screen().Text();
    program.HangUp();
    ASSERT_TRUE(program.WaitForExit(kHangupMs)) << "still running without a terminal";
    EXPECT_EQ(program.ExitCode(), 0);
  }
}

}  // namespace

#include "platform/line_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = LineChoice::Kind;
using Link = LineFacts::Link;
constexpr auto kSocket = StandardInputKind::kSocket;
constexpr auto kTerminal = StandardInputKind::kTerminal;
constexpr auto kOther = StandardInputKind::kOther;

struct Case {
  const char* name;
  int comPort;
  std::optional<int> handle;
  bool handleUsable;  // an open socket or terminal, not the door's own
  Link link;
  StandardInputKind standardInput;
  LineChoice expected;
  bool standardOutputTerminal = false;
  bool standardErrorTerminalOrSocket = false;
};

// These helpers spell out the fields a kind does not use with their defaults, -1 and an empty
// path, because the comparison covers all three members. A choice that left a stale fd or path
// behind would fail.
LineChoice Handle(int fd) { return {Kind::kHandle, fd, ""}; }
LineChoice StandardIo() { return {Kind::kStandardIo, -1, ""}; }
LineChoice Device(const std::string& path) { return {Kind::kDevice, -1, path}; }
// A default LineChoice has kind kNone.
LineChoice None() { return {}; }

// One path serves for each port, since ChooseLine hands it on without looking at it.
const char* const kLink = "./COM2";

// Makes a failure show the row's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ChooseLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(ChooseLineTest, FollowsTheBindingOrder) {
  const Case& c = GetParam();
  LineFacts facts;
  facts.handle = c.handle;
  facts.handleUsable = c.handleUsable;
  facts.link = c.link;
  if (c.link != Link::kNone) facts.linkPath = kLink;
  facts.standardInput = c.standardInput;
  facts.standardOutputTerminal = c.standardOutputTerminal;
  facts.anyStandardTerminalOrSocket =
      c.standardInput != kOther || c.standardOutputTerminal || c.standardErrorTerminalOrSocket;
  EXPECT_EQ(ChooseLine(c.comPort, facts), c.expected);
}

// 1. A handle handed over wins over everything, and always names the line.
const Case kHandles[] = {
    {"open handle, with a link, on a terminal", 2, 7, true, Link::kDevice, kTerminal, Handle(7)},
    {"open handle, stdin other", 2, 7, true, Link::kNone, kOther, Handle(7)},
    {"open handle, stdin a socket", 1, 5, true, Link::kStandardInput, kSocket, Handle(5)},
    {"handle 0 is standard input and output", 2, 0, true, Link::kDevice, kOther, StandardIo()},
    {"handle 0 with standard input closed", 1, 0, false, Link::kNone, kOther, StandardIo()},
    {"handle -1 on a terminal", 1, -1, false, Link::kNone, kTerminal, StandardIo()},
    {"handle -1 never falls through to a link", 2, -1, false, Link::kDevice, kTerminal,
     StandardIo()},
    {"handle -1 never falls through to ttyS", 1, -1, false, Link::kNone, kOther, StandardIo()},
    {"a closed handle on a socket", 3, 42, false, Link::kNone, kSocket, StandardIo()},
    {"a closed handle with a device link", 2, 42, false, Link::kDevice, kOther, StandardIo()},
    // A pipe, a file, a folder, /dev/zero, the door's own hang-up pipe: open, but no line.
    {"an unusable handle on the caller's pty", 1, 3, false, Link::kNone, kTerminal, StandardIo()},
    {"an unusable handle, stdin other", 1, 4, false, Link::kNone, kOther, StandardIo()},
    {"an unusable handle never falls through to ttyS", 1, 5, false, Link::kNone, kOther,
     StandardIo(), true},
    {"an unusable handle never falls through to a link", 2, 6, false, Link::kDevice, kOther,
     StandardIo()},
};
// Rows with handleOpen false cover 0, -1 and 42: each must end at standard input and output even
// where a device link is present.
INSTANTIATE_TEST_SUITE_P(Handles, ChooseLineTest, ::testing::ValuesIn(kHandles));

// 2. Without a handle, a COMn link comes next, whatever standard input is.
const Case kLinks[] = {
    {"link to stdin, stdin a terminal",
     2,
     {},
     false,
     Link::kStandardInput,
     kTerminal,
     StandardIo()},
    {"link to stdin, stdin a socket", 2, {}, false, Link::kStandardInput, kSocket, StandardIo()},
    {"link to stdin, stdin other", 2, {}, false, Link::kStandardInput, kOther, StandardIo()},
    {"device link, stdin a terminal", 2, {}, false, Link::kDevice, kTerminal, Device(kLink)},
    {"device link, stdin a socket", 2, {}, false, Link::kDevice, kSocket, Device(kLink)},
    {"device link, stdin other", 2, {}, false, Link::kDevice, kOther, Device(kLink)},
};
// Both kinds of link are paired with all three kinds of standard input, so the link is shown to
// decide alone.
INSTANTIATE_TEST_SUITE_P(Links, ChooseLineTest, ::testing::ValuesIn(kLinks));

// 3-6. Then standard input and output: a socket, a terminal; the PC's serial port's device only
// when none of standard input, output and error is a terminal or a socket; else no line.
const Case kStandardInput[] = {
    {"stdin a socket", 1, {}, false, Link::kNone, kSocket, StandardIo()},
    {"stdin a terminal", 1, {}, false, Link::kNone, kTerminal, StandardIo()},
    {"stdin other: COM1 is ttyS0", 1, {}, false, Link::kNone, kOther, Device("/dev/ttyS0")},
    {"stdin other: COM4 is ttyS3", 4, {}, false, Link::kNone, kOther, Device("/dev/ttyS3")},
    {"no port of its own, stdin a terminal", 0, {}, false, Link::kNone, kTerminal, StandardIo()},
    {"no port of its own, a link is no link", 7, {}, false, Link::kDevice, kSocket, StandardIo()},
    {"no port of its own, stdin other", 0, {}, false, Link::kNone, kOther, None()},
    {"stdin /dev/null, stdout a terminal", 1, {}, false, Link::kNone, kOther, StandardIo(), true},
    {"stdin a pipe, stdout and stderr terminals",
     2,
     {},
     false,
     Link::kNone,
     kOther,
     StandardIo(),
     true,
     true},
    {"stdin and stdout pipes, stderr a terminal: no ttyS",
     1,
     {},
     false,
     Link::kNone,
     kOther,
     None(),
     false,
     true},
    {"stdin and stdout pipes, stderr a socket: no ttyS",
     3,
     {},
     false,
     Link::kNone,
     kOther,
     None(),
     false,
     true},
    {"a device link wins over stdout a terminal",
     2,
     {},
     false,
     Link::kDevice,
     kOther,
     Device(kLink),
     true},
    {"stdin a socket, stdout a terminal", 1, {}, false, Link::kNone, kSocket, StandardIo(), true},
};
// COM1 and COM4 are the ends of the range with a serial device; ports 0 and 7 lie outside it, and
// port 7 has a link that must be ignored.
INSTANTIATE_TEST_SUITE_P(StandardInput, ChooseLineTest, ::testing::ValuesIn(kStandardInput));

}  // namespace
}  // namespace platform

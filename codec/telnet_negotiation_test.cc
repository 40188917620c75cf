// The door's telnet negotiation against scripted clients, through the telnet receiver as the
// line feeds it: what the door ends up with, and every byte it sent.
#include "codec/telnet_negotiation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codec/telnet.h"

namespace platform {
namespace {

using namespace telnet;
using namespace std::string_literals;

std::string Cmd(uint8_t verb, uint8_t option) {
  return {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}
std::string Sub(uint8_t option, const std::string& data) {
  std::string s = {static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(option)};
  for (char c : data) {
    s.push_back(c);
    if (static_cast<uint8_t>(c) == kIac) s.push_back(c);
  }
  return s + "\xff\xf0";
}
const std::string kSendType = Sub(kTerminalType, "\x01");
std::string TypeIs(const std::string& name) { return Sub(kTerminalType, "\0"s + name); }
std::string WindowIs(int columns, int rows) {
  return Sub(kWindowSize, {static_cast<char>(columns >> 8), static_cast<char>(columns & 255),
                           static_cast<char>(rows >> 8), static_cast<char>(rows & 255)});
}

}  // namespace

void PrintTo(const CallerTerminal& t, std::ostream* os) {
  *os << (t.settled ? "settled " : "open ") << '"' << t.type << "\" " << t.columns << "x" << t.rows;
}

namespace {

// What the door offers, in its order.
const std::string kOffer = Cmd(kWill, kEcho) + Cmd(kWill, kSuppressGoAhead) +
                           Cmd(kDo, kSuppressGoAhead) + Cmd(kWill, kBinary) + Cmd(kDo, kBinary) +
                           Cmd(kDo, kTerminalType) + Cmd(kDo, kWindowSize);

// The commands in the door's output, one by one: a verb and an option, or a subnegotiation.
struct Command {
  uint8_t verb;
  uint8_t option;
};
std::vector<Command> Commands(const std::string& wire) {
  std::vector<Command> out;
  for (size_t i = 0; i + 2 < wire.size(); ++i) {
    if (static_cast<uint8_t>(wire[i]) != kIac) continue;
    out.push_back({static_cast<uint8_t>(wire[i + 1]), static_cast<uint8_t>(wire[i + 2])});
    if (static_cast<uint8_t>(wire[i + 1]) == kSb) {
      while (i + 1 < wire.size() && static_cast<uint8_t>(wire[i + 1]) != kSe) ++i;
    }
    i += 2;
  }
  return out;
}

// A client: what it sends in reply to one command of the door's.
using Client = std::function<std::string(Command)>;

// Agrees to everything it is asked, and tells its type and a 100 x 30 window.
std::string Agreeing(Command c) {
  switch (c.verb) {
    case kDo:
      return Cmd(kWill, c.option) + (c.option == kWindowSize ? WindowIs(100, 30) : "");
    case kWill:
      return Cmd(kDo, c.option);
    case kSb:
      return c.option == kTerminalType ? TypeIs("XTERM-256COLOR") : "";
    default:
      return "";
  }
}

std::string Refusing(Command c) {
  if (c.verb == kDo) return Cmd(kWont, c.option);
  if (c.verb == kWill) return Cmd(kDont, c.option);
  return "";
}

std::string Silent(Command) { return ""; }

std::string Twice(Command c) { return Agreeing(c) + Agreeing(c); }

struct Negotiated {
  TelnetNegotiation negotiation;
  std::string sent;  // everything the door sent
  std::string keys;  // what came through as keys
};

// The client's first words (before the door's offer reaches it), the offer, then rounds of
// answers until nobody has anything more to say; bounded, so that a loop shows as a failure.
void Play(Negotiated& run, const Client& client, const std::string& first = "") {
  TelnetReceiver receiver(&run.negotiation);
  receiver.Feed(first, run.keys);
  run.negotiation.Offer();
  std::string pending = run.negotiation.TakeOutput();
  for (int round = 0; round < 10 && !pending.empty(); ++round) {
    run.sent += pending;
    std::string answers;
    for (Command c : Commands(pending)) answers += client(c);
    receiver.Feed(answers, run.keys);
    pending = run.negotiation.TakeOutput();
  }
  EXPECT_EQ(pending, "") << "the negotiation did not end";
}

struct Case {
  const char* client;
  Client answer;
  std::string first;  // what the client sends before it is asked
  std::string sent;   // by the door, all of it
  bool settled;
  bool on;  // every option the door offered is on
  CallerTerminal told;
};

TEST(TelnetNegotiation, ScriptedClients) {
  const std::string offersFirst =
      Cmd(kWill, kTerminalType) + Cmd(kWill, kWindowSize) + WindowIs(132, 43);
  const Case cases[] = {
      {"agrees to everything",
       Agreeing,
       "",
       kOffer + kSendType,
       true,
       true,
       {true, "XTERM-256COLOR", 100, 30}},
      {"refuses everything", Refusing, "", kOffer, true, false, {true, "", 0, 0}},
      {"never answers", Silent, "", kOffer, false, false, {false, "", 0, 0}},
      {"answers twice",
       Twice,
       "",
       kOffer + kSendType,
       true,
       true,
       {true, "XTERM-256COLOR", 100, 30}},
      // The door agrees to the client's offers, asks for the type at once, and offers the
      // rest; terminal type and window size are not asked for again.
      {"offers first",
       Agreeing,
       offersFirst,
       Cmd(kDo, kTerminalType) + kSendType + Cmd(kDo, kWindowSize) + Cmd(kWill, kEcho) +
           Cmd(kWill, kSuppressGoAhead) + Cmd(kDo, kSuppressGoAhead) + Cmd(kWill, kBinary) +
           Cmd(kDo, kBinary),
       true,
       true,
       {true, "XTERM-256COLOR", 132, 43}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    Negotiated run;
    Play(run, c.answer, c.first);
    EXPECT_EQ(run.sent, c.sent);
    EXPECT_EQ(run.keys, "") << "no command arrives as a key";
    const CallerTerminal told = run.negotiation.Terminal();
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(told.settled, c.settled);
    for (uint8_t option : {kEcho, kSuppressGoAhead, kBinary}) {
      EXPECT_EQ(run.negotiation.OursOn(option), c.on) << int(option);
    }
    for (uint8_t option : {kSuppressGoAhead, kBinary, kTerminalType, kWindowSize}) {
      EXPECT_EQ(run.negotiation.HisOn(option), c.on) << int(option);
    }
  }
}

// One command after an agreed offer, by RFC 1143: requests are answered once, answers and
// repeats never, what the door does not do is refused.
TEST(TelnetNegotiation, EachCommandAfterTheOffer) {
  struct Step {
    const char* what;
    std::string before;  // after the offer, answered by the door as it will
    std::string command;
    std::string reply;
  } steps[] = {
      {"an answer to the door's offer", "", Cmd(kDo, kEcho), ""},
      {"the answer again", Cmd(kDo, kEcho), Cmd(kDo, kEcho), ""},
      {"a refusal of the offer", "", Cmd(kDont, kEcho), ""},
      {"asked again after refusing", Cmd(kDont, kEcho), Cmd(kDo, kEcho), Cmd(kWill, kEcho)},
      {"turned off after agreeing", Cmd(kDo, kEcho), Cmd(kDont, kEcho), Cmd(kWont, kEcho)},
      {"the client's side off after agreeing", Cmd(kWill, kBinary), Cmd(kWont, kBinary),
       Cmd(kDont, kBinary)},
      {"a refusal repeated", Cmd(kWont, kBinary), Cmd(kWont, kBinary), ""},
      {"the client offers to echo", "", Cmd(kWill, kEcho), Cmd(kDont, kEcho)},
      {"line mode offered", "", Cmd(kWill, 34), Cmd(kDont, 34)},
      {"the door's own terminal type asked", "", Cmd(kDo, kTerminalType),
       Cmd(kWont, kTerminalType)},
      {"an unknown option asked twice", Cmd(kDo, 200), Cmd(kDo, 200), Cmd(kWont, 200)},
      {"a refusal of what the door never offered", "", Cmd(kDont, 200), ""},
      {"terminal type agreed late, after a refusal", Cmd(kWont, kTerminalType),
       Cmd(kWill, kTerminalType), Cmd(kDo, kTerminalType) + kSendType},
      {"asked a fourth time", Cmd(kDo, 200) + Cmd(kDo, 200) + Cmd(kDo, 200), Cmd(kDo, 200), ""},
      {"turned on and off over and over",
       Cmd(kDont, kEcho) + Cmd(kDo, kEcho) + Cmd(kDont, kEcho) + Cmd(kDo, kEcho), Cmd(kDont, kEcho),
       ""},
      {"and then asked to turn on once more",
       Cmd(kDont, kEcho) + Cmd(kDo, kEcho) + Cmd(kDont, kEcho) + Cmd(kDo, kEcho) +
           Cmd(kDont, kEcho),
       Cmd(kDo, kEcho), ""},
      {"terminal type offered again", Cmd(kWill, kTerminalType) + TypeIs("VT100"),
       Cmd(kWill, kTerminalType), ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    TelnetNegotiation negotiation;
    TelnetReceiver receiver(&negotiation);
    std::string keys;
    negotiation.Offer();
    negotiation.TakeOutput();
    receiver.Feed(s.before, keys);
    negotiation.TakeOutput();
    receiver.Feed(s.command, keys);
    EXPECT_EQ(negotiation.TakeOutput(), s.reply);
  }
}

// Past its answers, what the client asks to turn on stays off, and what it turns off is off,
// unanswered.
TEST(TelnetNegotiation, PastItsAnswersTheDoorStillHearsWhatIsOff) {
  TelnetNegotiation negotiation;
  negotiation.Offer();
  negotiation.Receive(kDont, kEcho);  // the offer refused: off
  negotiation.Receive(kDo, kEcho);    // answers 1 to 3: on, off, on
  negotiation.Receive(kDont, kEcho);
  negotiation.Receive(kDo, kEcho);
  EXPECT_TRUE(negotiation.OursOn(kEcho));
  negotiation.TakeOutput();
  negotiation.Receive(kDont, kEcho);
  EXPECT_FALSE(negotiation.OursOn(kEcho));
  negotiation.Receive(kDo, kEcho);
  EXPECT_FALSE(negotiation.OursOn(kEcho));
  EXPECT_EQ(negotiation.TakeOutput(), "");
}

TEST(TelnetNegotiation, WhatTheClientTellsIsBounded) {
  struct Case {
    const char* what;
    std::string told;
    CallerTerminal terminal;
  } cases[] = {
      {"a long terminal type: 40 characters kept",
       TypeIs(std::string(100, 'V')),
       {false, std::string(40, 'V'), 0, 0}},
      {"control characters dropped", TypeIs("xt\x1b[2Jerm\r\n"), {false, "xt[2Jerm", 0, 0}},
      {"a window with FFh in it", WindowIs(255, 511), {false, "", 255, 511}},
      {"a window of the wrong length", Sub(kWindowSize, "\x00\x50\x00"s), {false, "", 0, 0}},
      {"a type nobody asked for is not taken", Sub(kTerminalType, "\x01"), {false, "", 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetNegotiation negotiation;
    TelnetReceiver receiver(&negotiation);
    std::string keys;
    negotiation.Offer();
    receiver.Feed(Cmd(kWill, kTerminalType) + Cmd(kWill, kWindowSize) + c.told, keys);
    CallerTerminal told = negotiation.Terminal();
    told.settled = false;  // the other options are still open
    EXPECT_EQ(told, c.terminal);
    EXPECT_EQ(keys, "");
  }
}

TEST(TelnetNegotiation, ReceivingWithoutANegotiationAnswersNothing) {
  TelnetReceiver receiver;
  std::string keys;
  receiver.Feed(Cmd(kDo, kEcho) + "a" + Cmd(kWill, kTerminalType) + TypeIs("ansi") + "b", keys);
  EXPECT_EQ(keys, "ab");
}

}  // namespace
}  // namespace platform

/*
 * Drives the serial driver through its public methods and checks what reaches the registers, the
 * line and the exit chain. The fixture's tests run on simulated hardware whose in-memory line
 * supplies arriving bytes, modem signals and a send budget. Waits in the driver are released by a
 * callback that runs when the line is polled, so blocking calls finish on a single thread. Two
 * port fakes replace that hardware where exact register traffic matters: one plays an absent UART,
 * the other scripts the interrupt causes. A further group sends the same bytes through SendByte
 * and SendBytes on separate drivers and compares the outcomes.
 */
#include "comm/serial_port.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/fake_line.h"
#include "platform/fake_platform.h"

namespace {

using platform::FakeLine;
using platform::FakeSerial;

constexpr uint16_t kCom1 = 0x3F8;
// Offsets from the port's base, the same ones Open adds to it. Data (0) and line status (5) appear
// as plain numbers where they are needed.
constexpr uint16_t kIer = 1, kIir = 2, kLcr = 3, kMcr = 4, kMsr = 6;

// The driver on COM1 of the simulated hardware with an in-memory line; a sentinel handler
// stands at both serial vectors so that their restoration shows.
class SerialPortTest : public ::testing::Test {
 protected:
  // The driver's constructor has already run here, but it touches only the exit chain. Open is
  // what saves and replaces a vector, so these handlers are what it finds and what Close must put
  // back.
  SerialPortTest() {
    hw().SetVector(0x0C, [this] { ++sentinelCalls; });
    hw().SetVector(0x0B, [this] { ++sentinelCalls; });
  }
  platform::SimulatedSerialHardware& hw() { return serial.hardware; }
  FakeLine& line() { return serial.Line(1); }
  uint8_t Reg(uint16_t offset, uint16_t base = kCom1) {
    return hw().Uart(ComOf(base)).Read(offset);
  }
  static int ComOf(uint16_t base) {
    switch (base) {
      case 0x3F8:
        return 1;
      case 0x2F8:
        return 2;
      case 0x3E8:
        return 3;
      default:
        return 4;
    }
  }
  void OpenCom1() { ASSERT_EQ(port.Open(1), 0); }
  // Stops as soon as the ring is empty, so ReadByte never enters its wait for a byte and a
  // returned 0 is a received 0.
  std::string ReadAll() {
    std::string got;
    while (port.DataWaiting()) got.push_back(static_cast<char>(port.ReadByte()));
    return got;
  }

  // The hardware and the exit chain stand before the driver because it keeps references to both.
  // Its destructor closes an open port through them, so they must be destroyed after it.
  FakeSerial serial;
  platform::ExitChain exitChain;
  SerialPort port{serial.hardware, exitChain};
  int sentinelCalls = 0;
};

TEST_F(SerialPortTest, OpenRejectsPortsOutsideOneToFourAndASecondOpen) {
  for (uint16_t bad : {0, 5, 0xFFFF}) {
    EXPECT_EQ(port.Open(bad), 1) << bad;
    EXPECT_FALSE(port.IsOpen());
  }
  // Nothing was reached: the UARTs are still as the BBS left them.
  EXPECT_EQ(hw().InterruptMask(), 0xB8);
  OpenCom1();
  EXPECT_EQ(port.Open(1), 3);
  // Open checks for an already open port before it checks the number or computes any register
  // address, so COM2 gives 3 as well and the addresses of COM1 stay in place.
  EXPECT_EQ(port.Open(2), 3);
  EXPECT_FALSE(hw().Uart(2).Bound()) << "the second open reached COM2";
}

// Records every access; no UART answers, so IER reads back FFh.
class RecordingPorts : public platform::FakePortIo {
 public:
  std::vector<std::string> log;
  // FFh is also what the driver reads back after writing 0 to IER. That nonzero answer makes Open
  // return 2.
  uint8_t In(uint16_t port) override {
    log.push_back("in " + std::to_string(port));
    return 0xFF;
  }
  void Out(uint16_t port, uint8_t value) override {
    log.push_back("out " + std::to_string(port) + "=" + std::to_string(value));
  }
};

TEST(SerialPortAbsentUart, OpenGivesTwoAfterOnlyClearingIerAndStaysClosed) {
  RecordingPorts ports;
  int sentinel = 0;
  ports.SetVector(0x0B, [&] { ++sentinel; });
  platform::ExitChain chain;
  SerialPort port(ports, chain);
  EXPECT_EQ(port.Open(2), 2);
  // 761 is 2F9h, COM2's base 2F8h plus 1, which is IER. Open saves it, clears it and reads it
  // back, then returns before it reaches the interrupt mask, the rings or the vector.
  EXPECT_EQ(ports.log, (std::vector<std::string>{"in 761", "out 761=0", "in 761"}));
  EXPECT_FALSE(port.IsOpen());
  ports.GetVector(0x0B)();
  EXPECT_EQ(sentinel, 1) << "the vector was changed";
  // Every operation on the closed port is harmless.
  ports.log.clear();
  port.SendByte('x');
  port.RaiseDtr();
  port.DropRts();
  port.SetSpeed(2400);
  port.Close();
  // Each of these calls tests for an open port before any access. SetLineFormat is not in the list
  // because it goes by the address left from the last Open and would write to the register here.
  EXPECT_TRUE(ports.log.empty());
  EXPECT_FALSE(port.Carrier());
  EXPECT_FALSE(port.ClearToSend());
  EXPECT_EQ(port.ReadByte(), 0);
  EXPECT_FALSE(port.DataWaiting());
  // A closed port skips the ring check, and with CTS flow off nothing else can refuse.
  EXPECT_TRUE(port.CanSend());
}

// Open keeps only the DTR bit of the old MCR and sets 0Ah: 1Dh becomes 01h | 0Ah = 0Bh, and 02h
// becomes 0Ah. COM1 and COM3 share IRQ 4 (mask bit 10h), COM2 and COM4 share IRQ 3 (08h), so the
// mask B8h becomes A8h or B0h.
TEST_F(SerialPortTest, OpenSetsIerMcrMaskAndVectorOnEachPort) {
  struct Case {
    uint16_t com, base;
    uint8_t irqBit;
    uint8_t mcrBefore, mcrAfter;
  };
  for (const Case& c : {Case{1, 0x3F8, 0x10, 0x03, 0x0B}, Case{2, 0x2F8, 0x08, 0x00, 0x0A},
                        Case{3, 0x3E8, 0x10, 0x1D, 0x0B}, Case{4, 0x2E8, 0x08, 0x02, 0x0A}}) {
    FakeSerial s;
    platform::ExitChain chain;
    s.hardware.Uart(c.com).Write(kMcr, c.mcrBefore);
    // A value with the divisor access bit (80h) set: Open writes the whole register, so none of
    // the old bits may remain.
    s.hardware.Uart(c.com).Write(kLcr, 0x9F);
    SerialPort p(s.hardware, chain);
    ASSERT_EQ(p.Open(c.com), 0);
    SCOPED_TRACE(c.com);
    EXPECT_EQ(s.hardware.Uart(c.com).Ier(), 0x01);
    EXPECT_EQ(s.hardware.Uart(c.com).Mcr(), c.mcrAfter) << "DTR as before, RTS and OUT2 on";
    EXPECT_EQ(s.hardware.Uart(c.com).Lcr(), 0x03);
    EXPECT_EQ(s.hardware.InterruptMask(), 0xB8 & ~c.irqBit);
    EXPECT_TRUE(p.Carrier());
    // The routine at the port's vector receives.
    s.Arrive(c.com, "k");
    EXPECT_TRUE(p.DataWaiting());
    EXPECT_EQ(p.ReadByte(), 'k');
  }
}

// The routine still reads the 129th byte from the UART but stores it nowhere, because the count is
// already 128. The bytes kept are thus the oldest, not the newest.
TEST_F(SerialPortTest, ReceiveRingKeeps128InOrderAndLosesThe129th) {
  OpenCom1();
  // A line side that delivers whatever comes, as a modem without flow control does.
  hw().Uart(1).SetReceiveRoom(nullptr);
  std::string flood;
  for (int i = 0; i < 129; ++i) flood.push_back(static_cast<char>(i));
  serial.Arrive(1, flood);
  EXPECT_EQ(port.RxHead(), 1) << "the head wraps from slot 128 to 1";
  // This 0 is the first byte of the flood, whose values count up from 0. Taking it frees slot 1,
  // where the next arrival goes.
  EXPECT_EQ(port.ReadByte(), 0);
  serial.Arrive(1, "\xAA");
  std::string expected = flood.substr(1, 127) + "\xAA";
  EXPECT_EQ(ReadAll(), expected);
  // 129 reads in all: the first 128 bring the tail back to slot 1 and the last moves it to 2.
  EXPECT_EQ(port.RxTail(), 2);
}

// Open gives the line a callback that reports 128 minus the bytes held, so a sender that asks
// first loses nothing. Of 4096 bytes, 128 enter the ring and 3968 stay on the line.
TEST_F(SerialPortTest, TheLineHoldsWhatTheFullRingHasNoRoomFor) {
  OpenCom1();
  std::string burst;
  for (int i = 0; i < 4096; ++i) burst.push_back(static_cast<char>(i * 7));
  serial.Arrive(1, burst);
  EXPECT_EQ(port.RxHead(), 1) << "the ring is full";
  EXPECT_EQ(line().incoming.size(), burst.size() - SerialPort::kRxSize) << "the rest waits";
  // The program reads the ring empty and looks at the carrier, as every wait does.
  std::string got;
  // The carrier is looked at first, so that DataWaiting sees what came in during that look. The
  // other way round, the loop could end on an empty ring with bytes still on the line.
  do {
    got += ReadAll();
  } while (port.Carrier() && port.DataWaiting());
  EXPECT_EQ(got, burst) << "every byte arrives, in order";
}

TEST_F(SerialPortTest, PurgeInputEmptiesTheRingAtOnce) {
  OpenCom1();
  serial.Arrive(1, "abc");
  port.PurgeInput();
  EXPECT_FALSE(port.DataWaiting());
  serial.Arrive(1, "d");
  EXPECT_EQ(ReadAll(), "d");
}

TEST_F(SerialPortTest, APurgeDropsWhatTheLineHeldBeyondTheRingAndKeepsWhatComesAfter) {
  OpenCom1();
  // 128 of these fill the ring and 172 wait on the line. Resetting the ring alone would let the
  // 172 in afterwards; PurgeInput therefore also tells the ports that earlier input is void.
  serial.Arrive(1, std::string(300, 'x'));
  port.PurgeInput();
  serial.hardware.Service();
  EXPECT_FALSE(port.DataWaiting()) << "bytes received before the purge are gone";
  serial.Arrive(1, "yes");
  EXPECT_EQ(ReadAll(), "yes");
}

// What the caller typed before the door took the line (at the BBS's prompts) is no answer to
// the door's first question: opening the port drops it, and what comes after arrives.
TEST_F(SerialPortTest, BytesTypedBeforeThePortOpensAreDropped) {
  line().Type("Qy\r");
  OpenCom1();
  hw().Service();
  EXPECT_EQ(ReadAll(), "");
  serial.Arrive(1, "n");
  EXPECT_EQ(ReadAll(), "n");
}

TEST_F(SerialPortTest, SentBytesLeaveInOrderAcrossTheTransmitWrap) {
  OpenCom1();
  std::string text;
  for (int i = 0; i < 100; ++i) text.push_back(static_cast<char>('A' + i % 26));
  for (char c : text) port.SendByte(static_cast<uint8_t>(c));
  EXPECT_EQ(line().sent, text);
  // 100 bytes are three full rounds of 32 and 4 more, so the head stands at slot 5.
  EXPECT_EQ(port.TxHead(), 100 % 32 + 1);
  EXPECT_EQ(port.TxTail(), port.TxHead());
  EXPECT_EQ(hw().Uart(1).Ier() & 0x02, 0) << "transmit interrupts still on after the ring drained";
}

TEST_F(SerialPortTest, The33rdByteWaitsUntilTheInterruptHasSentOne) {
  OpenCom1();
  line().sendBudget = 0;  // the caller's end takes nothing for now
  for (int i = 1; i <= 32; ++i) port.SendByte(static_cast<uint8_t>(i));
  EXPECT_EQ(port.TxCount(), 32);
  EXPECT_TRUE(line().sent.empty());
  const int pollsBefore = line().polls;
  line().onPoll = [&] {
    if (line().polls - pollsBefore == 3) line().sendBudget = 1;
  };
  // With CTS flow off, CanSend reads no register, so each turn of the wait is one carrier look.
  // The third lets one byte out, the count drops to 31, and the new byte makes it 32 again.
  port.SendByte(33);
  EXPECT_EQ(line().polls - pollsBefore, 3) << "queued before the room was made";
  EXPECT_EQ(line().sent, std::string(1, '\x01'));
  EXPECT_EQ(port.TxCount(), 32);
  EXPECT_EQ(port.TxHead(), 2) << "slot 33 wrapped to 1, head now past it";
}

TEST_F(SerialPortTest, CtsLowHoldsNewBytesButQueuedOnesStillLeave) {
  OpenCom1();
  port.CtsFlowOn();
  line().sendBudget = 0;
  port.SendByte('a');
  port.SendByte('b');
  line().modem.cts = false;
  line().sendBudget = -1;
  std::string sentWhileHeld;
  line().onPoll = [&] {
    if (line().polls == 10) {
      sentWhileHeld = line().sent;
      line().modem.cts = true;
    }
  };
  // CTS is examined only where bytes are queued, not in the interrupt routine. That is why "a" and
  // "b" leave during the hold while "c" waits in SendByte.
  port.SendByte('c');
  EXPECT_EQ(sentWhileHeld, "ab");
  EXPECT_EQ(line().sent, "abc");
}

TEST_F(SerialPortTest, WaitsGiveUpWhenTheCarrierIsGone) {
  OpenCom1();
  line().sendBudget = 0;
  for (int i = 0; i < 32; ++i) port.SendByte('x');
  line().onPoll = [&] {
    if (line().polls > 20) line().HangUp();
  };
  // The ring is full, so SendByte keeps looking at the carrier and returns without queueing once
  // it is lost. ReadByte below leaves its wait on an empty ring the same way.
  port.SendByte('y');
  EXPECT_EQ(port.TxCount(), 32) << "the byte was given up";
  EXPECT_FALSE(port.Carrier());
  EXPECT_EQ(port.ReadByte(), 0);
}

// SendBytes against SendByte byte by byte, each on a fresh driver and line of its own, in the
// same situation: what the caller receives, what stays queued, and the transmit interrupt once
// the run is over must be the same.
struct SendSituation {
  const char* name;
  bool ctsFlow;
  int sendBudget;  // what the caller's end takes at first (-1 without end)
  // At this many polls of the line: it takes without end again, CTS changes, or it hangs up.
  int releaseAtPoll, ctsLowAtPoll, ctsHighAtPoll, hangUpAtPoll;
};

struct SendOutcome {
  std::string sent;
  std::string sentWhileCtsLow;  // what had gone when CTS rose again
  int txCount;
  bool transmitInterruptOn;
  bool carrier;
};

SendOutcome SendIn(const SendSituation& situation, const std::string& text, bool whole) {
  FakeSerial serial;
  platform::ExitChain chain;
  SerialPort port(serial.hardware, chain);
  EXPECT_EQ(port.Open(1), 0);
  FakeLine& line = serial.Line(1);
  if (situation.ctsFlow) port.CtsFlowOn();
  line.sendBudget = situation.sendBudget;
  std::string sentWhileCtsLow;
  line.onPoll = [&] {
    // The poll count has already been raised when the callback runs, so an event number of 0 never
    // matches and means that the event does not happen.
    if (line.polls == situation.releaseAtPoll) line.sendBudget = -1;
    if (line.polls == situation.ctsLowAtPoll) line.modem.cts = false;
    if (line.polls == situation.ctsHighAtPoll) {
      sentWhileCtsLow = line.sent;
      line.modem.cts = true;
    }
    if (line.polls == situation.hangUpAtPoll) line.HangUp();
  };
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  if (whole) {
    port.SendBytes(bytes, text.size());
  } else {
    for (size_t i = 0; i < text.size(); ++i) port.SendByte(bytes[i]);
  }
  // These values are taken while the driver still exists. Its destructor closes the port and
  // writes the saved IER back, which would hide whether the transmit interrupt was on.
  return {line.sent, sentWhileCtsLow, port.TxCount(), (serial.hardware.Uart(1).Ier() & 0x02) != 0,
          line.modem.dcd};
}

// Events are tied to poll numbers, so the outcomes agree only if SendBytes looks at the modem
// status as often as SendByte, and at the same bytes. An extra or missing look would move a CTS
// change or a hang-up to another byte. The 150 bytes fill the 32-byte ring more than four times,
// so full-ring waits occur too.
TEST(SerialPortSendBytes, EndsAsTheSameBytesSentOneByOne) {
  std::string text;
  for (int i = 0; i < 150; ++i) text.push_back(static_cast<char>(i % 7 == 0 ? 0xFF : 'A' + i % 26));
  const SendSituation situations[] = {
      {"a caller who takes everything", false, -1, 0, 0, 0, 0},
      {"the same with CTS watched", true, -1, 0, 0, 0, 0},
      {"a caller who takes nothing for a while", false, 0, 40, 0, 0, 0},
      {"one who takes ten bytes, then later the rest", false, 10, 60, 0, 0, 0},
      {"CTS low for a while in the middle", true, -1, 0, 50, 90, 0},
      {"CTS low while the caller takes nothing", true, 5, 120, 20, 70, 0},
      {"a hang-up while the caller takes nothing", false, 20, 0, 0, 0, 30},
      {"a hang-up with CTS watched", true, -1, 0, 0, 0, 60},
      {"a hang-up while CTS is low", true, -1, 0, 30, 0, 45},
      {"CTS back after a hang-up", true, -1, 0, 30, 80, 45},
  };
  for (const SendSituation& situation : situations) {
    const SendOutcome byByte = SendIn(situation, text, false);
    const SendOutcome whole = SendIn(situation, text, true);
    EXPECT_EQ(whole.sent, byByte.sent) << situation.name;
    EXPECT_EQ(whole.sentWhileCtsLow, byByte.sentWhileCtsLow) << situation.name;
    EXPECT_EQ(whole.txCount, byByte.txCount) << situation.name;
    EXPECT_EQ(whole.transmitInterruptOn, byByte.transmitInterruptOn) << situation.name;
    EXPECT_EQ(whole.carrier, byByte.carrier) << situation.name;
  }
  // The situations reach every path: all sent, some given up, some still queued.
  EXPECT_EQ(SendIn(situations[0], text, true).sent, text);
  // The caller takes 20 bytes, the next 32 fill the ring, and the 53rd waits until poll 30 hangs
  // up. It and the rest are given up while the ring stays full.
  EXPECT_LT(SendIn(situations[6], text, true).sent.size(), text.size());
  EXPECT_GT(SendIn(situations[6], text, true).txCount, 0);
  EXPECT_LT(SendIn(situations[4], text, true).sentWhileCtsLow.size(), text.size());
}

TEST(SerialPortSendBytes, DoesNothingOnAClosedPort) {
  FakeSerial serial;
  platform::ExitChain chain;
  SerialPort port(serial.hardware, chain);
  const uint8_t bytes[] = {'a', 'b'};
  port.SendBytes(bytes, sizeof bytes);
  EXPECT_EQ(port.TxCount(), 0);
  EXPECT_TRUE(serial.Line(1).sent.empty());
}

TEST_F(SerialPortTest, SetSpeedWritesTheDivisorThroughTheLatch) {
  OpenCom1();
  struct Case {
    uint16_t speed, divisor;
  };
  // The divisor is 115200 / speed, rounded down: 115 gives 1001 and 65535 gives 1. Speeds 0 and 1
  // count as 2, which avoids a division by zero and a quotient of 115200 that 16 bits cannot hold.
  for (const Case& c : {Case{38400, 3}, Case{2400, 48}, Case{0, 57600}, Case{1, 57600},
                        Case{115, 1001}, Case{65535, 1}}) {
    port.SetSpeed(c.speed);
    EXPECT_EQ(hw().Uart(1).Divisor(), c.divisor) << c.speed;
    EXPECT_EQ(line().divisor, c.divisor);
    EXPECT_EQ(hw().Uart(1).Lcr(), 0x03) << "divisor access left on";
  }
  // While divisor access is on, the data address reaches the divisor's low byte, so this byte
  // arrives only if SetSpeed has turned access off again.
  port.SendByte('z');
  EXPECT_EQ(line().sent, "z");
}

TEST_F(SerialPortTest, SetLineFormatKeepsOnlyTheBreakBit) {
  OpenCom1();
  struct Case {
    int format, stopBits;
    uint8_t before, after;
  };
  // The result is the old break bit (40h), the format's value, and 04h for two stop bits. Format 1
  // with 2 stop bits over 43h gives 40h | 1Ah | 04h = 5Eh. Stop bit counts other than 2, here 0
  // and 3, mean one.
  for (const Case& c : {Case{0, 1, 0x03, 0x03}, Case{1, 2, 0x43, 0x5E}, Case{2, 1, 0x83, 0x0A},
                        Case{3, 2, 0x3F, 0x3E}, Case{4, 0, 0x40, 0x6A}, Case{1, 3, 0x00, 0x1A}}) {
    hw().Uart(1).Write(kLcr, c.before);
    port.SetLineFormat(c.format, c.stopBits);
    EXPECT_EQ(hw().Uart(1).Lcr(), c.after) << c.format << "/" << c.stopBits;
  }
}

TEST_F(SerialPortTest, DtrAndRtsFollowTheirOperations) {
  OpenCom1();
  port.DropDtr();
  EXPECT_FALSE(line().dtr);
  EXPECT_EQ(hw().Uart(1).Mcr(), 0x0A);
  port.DropRts();
  EXPECT_FALSE(line().rts);
  // OUT2 (08h) must survive both drops, since on a PC it connects the UART's interrupt to the
  // interrupt controller.
  EXPECT_EQ(hw().Uart(1).Mcr(), 0x08);
  port.RaiseDtr();
  port.RaiseRts();
  EXPECT_EQ(hw().Uart(1).Mcr(), 0x0B);
  EXPECT_TRUE(line().dtr && line().rts);
}

TEST_F(SerialPortTest, CloseRestoresTheUartMaskAndVectorAndLeavesDtrAndRtsOn) {
  hw().Uart(1).Write(kIer, 0x05);
  hw().Uart(1).Write(kMcr, 0x04);  // OUT1 on, DTR and RTS off
  OpenCom1();
  port.DropDtr();
  port.DropRts();
  hw().Out(0x21, hw().InterruptMask() | 0x01);  // someone masks the timer meanwhile
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  // The saved 04h with DTR and RTS added, even though both were off before Open and dropped since.
  EXPECT_EQ(hw().Uart(1).Mcr(), 0x07);
  EXPECT_TRUE(line().dtr && line().rts);
  EXPECT_EQ(hw().Uart(1).Ier(), 0x05);
  // Open clears bit 10h (B8h to A8h), the timer's bit makes it A9h, and Close puts back only 10h.
  // Writing the whole saved mask would undo the timer change.
  EXPECT_EQ(hw().InterruptMask(), 0xB9) << "the port's bit restored, the other bits as now";
  hw().GetVector(0x0C)();
  EXPECT_EQ(sentinelCalls, 1);

  // A second close touches nothing.
  hw().Uart(1).Write(kMcr, 0x00);
  hw().Uart(1).Write(kIer, 0x00);
  port.Close();
  EXPECT_EQ(hw().Uart(1).Mcr(), 0x00);
  EXPECT_EQ(hw().Uart(1).Ier(), 0x00);
}

TEST_F(SerialPortTest, ExitHookClosesTheOpenPortAndHandsOver) {
  FakeSerial s;
  platform::ExitChain chain;
  std::vector<std::string> order;
  SerialPort* driver = nullptr;
  // Installed before the driver exists, so the driver's constructor saves it as the procedure to
  // hand over to. It reads the driver through a pointer that is filled in later, before the chain
  // runs.
  chain.Install([&] { order.push_back(driver->IsOpen() ? "open" : "earlier, closed"); });
  {
    SerialPort p(s.hardware, chain);
    driver = &p;
    ASSERT_EQ(p.Open(1), 0);
    chain.Run();
    EXPECT_FALSE(p.IsOpen());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"earlier, closed"}));
  EXPECT_EQ(s.hardware.InterruptMask(), 0xB8);
}

TEST_F(SerialPortTest, ExitHookOutlivingTheDriverStillHandsOver) {
  FakeSerial s;
  platform::ExitChain chain;
  int earlier = 0;
  chain.Install([&] { ++earlier; });
  { SerialPort p(s.hardware, chain); }
  // The hook shares ownership of its state, so the saved procedure is still there. The destructor
  // cleared the driver pointer in it, and the hook skips the close.
  chain.Run();
  EXPECT_EQ(earlier, 1);
}

// Plays identification values to the routine and records what it acknowledges.
class ScriptedPorts : public platform::FakePortIo {
 public:
  std::deque<uint8_t> ids;
  std::vector<std::string> log;
  uint8_t ier = 0;
  // IER returns what was last written, so Open's clear-and-read-back test finds a UART. Once the
  // script is used up, identification 01h means nothing is pending and ends the routine's loop.
  uint8_t In(uint16_t port) override {
    switch (port - kCom1) {
      case kIer:
        return ier;
      case kIir: {
        if (ids.empty()) return 0x01;
        const uint8_t id = ids.front();
        ids.pop_front();
        return id;
      }
      case 0:
        log.push_back("data");
        return 'r';
      case 5:
        log.push_back("lsr");
        // Includes the holding-register-empty bit (20h), without which the routine would leave the
        // queued byte in the ring.
        return 0x60;
      case kMsr:
        log.push_back("msr");
        return 0xB0;
      default:
        return 0;
    }
  }
  void Out(uint16_t port, uint8_t value) override {
    if (port == kCom1 + kIer) ier = value;
    if (port == 0x20) log.push_back("eoi");
    if (port == kCom1) log.push_back("send " + std::string(1, static_cast<char>(value)));
  }
};

TEST(SerialPortInterrupt, ActsOnEachCauseAndEndsWithOneEndOfInterrupt) {
  ScriptedPorts ports;
  platform::ExitChain chain;
  SerialPort port(ports, chain);
  ASSERT_EQ(port.Open(1), 0);
  port.SendByte('t');  // no interrupt comes on these ports: the byte waits in the ring
  ports.log.clear();
  // Line status, modem status, received data, transmit empty twice (one byte, then none), and
  // a 16550's character timeout with its FIFO bits.
  ports.ids = {0x06, 0x00, 0x04, 0x02, 0x02, 0xCC};
  ports.ier = 0x03;
  port.Interrupt();
  // The second "lsr" is the check before sending "t". The second transmit cause leaves no entry,
  // because an empty ring only switches the interrupt off in IER. CCh shifted right once and
  // masked with 3 is 2, so it is read as data like 04h.
  EXPECT_EQ(ports.log,
            (std::vector<std::string>{"lsr", "msr", "data", "lsr", "send t", "data", "eoi"}));
  EXPECT_EQ(ports.ier, 0x01) << "no more transmit interrupts once the ring is empty";
  EXPECT_EQ(port.ReadByte(), 'r');
  EXPECT_EQ(port.ReadByte(), 'r');
  EXPECT_FALSE(port.DataWaiting());
}

}  // namespace

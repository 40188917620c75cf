/*
 * Drives the simulated UARTs and interrupt controller through port reads and writes, as a serial
 * driver would, with fake host lines behind the COM ports. Input and modem changes are set on a
 * fake line, taken in by a service or a register read, and reach a handler once the IRQ edge is
 * latched and the controller lets it through. Delivery is synchronous, so the handler has finished
 * before the call that triggered it returns, and results can be checked on the next statement.
 */
#include "platform/simulated_serial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake_line.h"

namespace platform {
namespace {

constexpr uint16_t kCom1 = 0x3F8;
constexpr uint16_t kCom2 = 0x2F8;
// Unscoped, so that an offset adds to a base address without a cast.
enum : uint16_t {
  kData = 0,
  kIer = 1,
  kIir = 2,
  kLcr = 3,
  kMcr = 4,
  kLsr = 5,
  kMsr = 6,
  kScratch = 7
};

// The recorder's handler captures this fixture and fills the fields below. A test changes sendEoi
// to choose whether the next interrupt ends itself or leaves its line in service.
class SimulatedSerialTest : public ::testing::Test {
 protected:
  SimulatedSerialHardware& hw() { return serial.hardware; }
  // A handler at the vector that records the identification it finds and acknowledges
  // everything, the way a driver would.
  void InstallRecorder(uint8_t vector, uint16_t base) {
    hw().SetVector(vector, [this, base] {
      ++interrupts;
      // Bit 0 set means nothing is pending, so a modem status change (00h) still enters the loop.
      // Reading the data frees the buffer, and the next identification read loads the following
      // byte, so one interrupt can drain several.
      for (uint8_t id = hw().In(base + kIir); (id & 1) == 0; id = hw().In(base + kIir)) {
        ids.push_back(id);
        if (id == 0x04) received.push_back(static_cast<char>(hw().In(base + kData)));
        if (id == 0x02) hw().Out(base + kIer, hw().In(base + kIer) & ~0x02);
        if (id == 0x00) hw().In(base + kMsr);
      }
      if (sendEoi) hw().Out(0x20, 0x20);
    });
  }
  // OUT2 on and the IRQ unmasked: the path a driver opens.
  void OpenPath(uint16_t base, uint8_t irqBit, uint8_t ier) {
    hw().Out(base + kMcr, 0x0B);
    hw().Out(base + kIer, ier);
    // Unmasked last, and only this line: from the reset mask B8h, IRQ 4's bit 10h gives A8h. A
    // request latched by the writes above is delivered here.
    hw().Out(0x21, hw().InterruptMask() & ~irqBit);
  }

  FakeSerial serial;
  int interrupts = 0;
  bool sendEoi = true;
  std::vector<uint8_t> ids;
  std::string received;
};

TEST_F(SimulatedSerialTest, NothingAnswersWhereNoLineCanBeBound) {
  // Must come before the first access: a UART asks for its line once and keeps the answer.
  serial.present[1] = false;
  for (uint16_t offset = 0; offset < 8; ++offset) {
    EXPECT_EQ(hw().In(kCom2 + offset), 0xFF) << offset;
  }
  hw().Out(kCom2 + kIer, 0);
  EXPECT_EQ(hw().In(kCom2 + kIer), 0xFF);
  EXPECT_EQ(hw().In(0x100), 0xFF) << "an address with no device";
}

TEST_F(SimulatedSerialTest, RegistersAfterResetAndTheDivisorLatch) {
  EXPECT_EQ(hw().In(kCom1 + kIer), 0x00);
  EXPECT_EQ(hw().In(kCom1 + kIir), 0x01);
  EXPECT_EQ(hw().In(kCom1 + kLsr), 0x60);
  EXPECT_EQ(hw().In(kCom1 + kMsr), 0xB0) << "CTS, DSR and DCD of a live line";
  hw().Out(kCom1 + kScratch, 0x5A);
  EXPECT_EQ(hw().In(kCom1 + kScratch), 0x5A);

  hw().Out(kCom1 + kIer, 0x0F);
  hw().Out(kCom1 + kLcr, 0x83);
  // The low byte 34h goes to offset 0 and the high byte 12h to offset 1, which are the divisor
  // latch while bit 7 of LCR is set.
  hw().OutWord(kCom1 + kData, 0x1234);
  EXPECT_EQ(hw().In(kCom1 + kData), 0x34);
  EXPECT_EQ(hw().In(kCom1 + kIer), 0x12);
  hw().Out(kCom1 + kLcr, 0x03);
  EXPECT_EQ(hw().Uart(1).Divisor(), 0x1234);
  EXPECT_EQ(hw().In(kCom1 + kIer), 0x0F) << "IER is back once divisor access is off";
  EXPECT_TRUE(serial.Line(1).sent.empty()) << "divisor writes are not data";
}

TEST_F(SimulatedSerialTest, IdentificationFollowsTheEightyTwoFiftyPriorities) {
  InstallRecorder(0x0C, kCom1);
  serial.Line(1).sendBudget = 0;
  // Otherwise the recorder would run and consume the causes that are read by hand below. Enabling
  // the transmit interrupt while the holding register is empty raises it at once.
  hw().DisableInterrupts();
  OpenPath(kCom1, 0x10, 0x0B);  // receive, transmit, modem status
  serial.Line(1).modem.cts = false;
  serial.Arrive(1, "r");
  // Received data outranks transmit empty, which outranks a modem status change.
  EXPECT_EQ(hw().In(kCom1 + kIir), 0x04);
  EXPECT_EQ(hw().In(kCom1 + kData), 'r');
  EXPECT_EQ(hw().In(kCom1 + kIir), 0x02);
  EXPECT_EQ(hw().In(kCom1 + kIir), 0x00) << "reading the identification took the transmit one";
  EXPECT_EQ(hw().In(kCom1 + kMsr) & 0x01, 0x01) << "CTS changed";
  EXPECT_EQ(hw().In(kCom1 + kIir), 0x01);
  EXPECT_EQ(interrupts, 0) << "nothing is delivered while interrupts are disabled";
}

TEST_F(SimulatedSerialTest, AnInterruptNeedsOut2TheUnmaskedLineAndTheFlag) {
  InstallRecorder(0x0C, kCom1);
  hw().Out(kCom1 + kIer, 0x01);
  serial.Arrive(1, "a");
  EXPECT_EQ(interrupts, 0) << "OUT2 off";
  // OUT2 lets the waiting byte raise the line. The edge is latched despite the mask, so the later
  // steps need no new byte.
  hw().Out(kCom1 + kMcr, 0x08);
  EXPECT_EQ(interrupts, 0) << "masked at the controller";
  hw().DisableInterrupts();
  hw().Out(0x21, 0xA8);
  EXPECT_EQ(interrupts, 0) << "interrupts disabled";
  hw().EnableInterrupts();
  EXPECT_EQ(interrupts, 1);
  EXPECT_EQ(received, "a");
}

TEST_F(SimulatedSerialTest, TheLineStaysInServiceUntilTheEndOfInterrupt) {
  InstallRecorder(0x0C, kCom1);
  sendEoi = false;
  OpenPath(kCom1, 0x10, 0x01);
  serial.Arrive(1, "a");
  serial.Arrive(1, "b");
  EXPECT_EQ(received, "a");
  EXPECT_EQ(hw().InService(), 0x10);
  // Set before the command, because "b" is delivered inside that very write.
  sendEoi = true;
  hw().Out(0x20, 0x20);
  EXPECT_EQ(received, "ab");
  EXPECT_EQ(hw().InService(), 0x00);
}

// IRQ 3 interrupts a COM1 handler that has not yet ended its interrupt: the non-specific end
// of interrupt of IRQ 3's handler ends IRQ 3 alone, so COM1's next byte waits until COM1's own
// end of interrupt instead of re-entering its handler.
TEST_F(SimulatedSerialTest, AnEndOfInterruptEndsOnlyTheHighestLineInService) {
  InstallRecorder(0x0C, kCom1);
  sendEoi = false;  // COM1's handler holds IRQ 4 in service
  hw().SetVector(0x0B, [this] {
    ++interrupts;
    received.push_back(static_cast<char>(hw().In(kCom2 + kData)));
    hw().Out(0x20, 0x20);
  });
  OpenPath(kCom1, 0x10, 0x01);
  OpenPath(kCom2, 0x08, 0x01);
  serial.Arrive(1, "a");
  ASSERT_EQ(hw().InService(), 0x10);
  // IRQ 3 (bit 08h) outranks IRQ 4 (10h) in service, so it is taken and both are in service as
  // 18h. Its end of interrupt clears the lowest bit, leaving 10h.
  serial.Arrive(2, "2");
  EXPECT_EQ(received, "a2");
  EXPECT_EQ(hw().InService(), 0x10) << "IRQ 4 still in service";
  serial.Arrive(1, "b");
  EXPECT_EQ(received, "a2") << "COM1's byte must wait for IRQ 4's end of interrupt";
  hw().Out(0x20, 0x20);
  EXPECT_EQ(received, "a2b");
}

TEST_F(SimulatedSerialTest, BothIrqsAreDeliveredToTheirVectors) {
  InstallRecorder(0x0C, kCom1);
  InstallRecorder(0x0B, kCom2);
  OpenPath(kCom1, 0x10, 0x01);
  OpenPath(kCom2, 0x08, 0x01);
  serial.Line(1).Type("1");
  serial.Line(2).Type("2");
  // One service takes in both UARTs before it delivers, so both requests are pending together and
  // priority decides the order.
  hw().Service();
  EXPECT_EQ(received, "21") << "IRQ 3 comes before IRQ 4";
}

TEST_F(SimulatedSerialTest, AnIrqWithoutHandlerIsAcknowledged) {
  OpenPath(kCom1, 0x10, 0x01);
  serial.Arrive(1, "a");
  EXPECT_EQ(hw().InService(), 0);
  InstallRecorder(0x0C, kCom1);
  // The unhandled "a" still holds the line high. Reading it lowers the line and frees the buffer,
  // so that "b" can be loaded and make a new rising edge.
  hw().In(kCom1 + kData);
  serial.Arrive(1, "b");
  EXPECT_EQ(received, "b");
}

TEST_F(SimulatedSerialTest, AStalledHostHoldsTheTransmitterUntilItTakesMore) {
  InstallRecorder(0x0C, kCom1);
  OpenPath(kCom1, 0x10, 0x00);
  serial.Line(1).sendBudget = 1;
  hw().Out(kCom1 + kData, 'x');
  EXPECT_EQ(hw().In(kCom1 + kLsr) & 0x20, 0) << "holding register still full";
  // Enabling the interrupt raises it only when the holding register is empty, which it is not yet.
  hw().Out(kCom1 + kIer, 0x02);
  EXPECT_EQ(interrupts, 0);
  serial.Line(1).sendBudget = -1;
  hw().In(kCom1 + kMsr);  // the next poll finds room
  EXPECT_EQ(interrupts, 1);
  EXPECT_EQ(ids, (std::vector<uint8_t>{0x02}));
  EXPECT_EQ(serial.Line(1).sent, "x");
}

TEST_F(SimulatedSerialTest, ModemControlAndLineControlReachTheLine) {
  hw().Out(kCom1 + kMcr, 0x00);
  EXPECT_FALSE(serial.Line(1).dtr);
  EXPECT_FALSE(serial.Line(1).rts);
  hw().Out(kCom1 + kMcr, 0x03);
  EXPECT_TRUE(serial.Line(1).dtr && serial.Line(1).rts);
  // The line hears of a change only in the low seven bits: 1Eh differs from the reset value 03h,
  // but 9Eh without bit 7 is 1Eh again.
  hw().Out(kCom1 + kLcr, 0x1E);
  hw().Out(kCom1 + kLcr, 0x9E);  // divisor access alone changes no format
  EXPECT_EQ(serial.Line(1).lineControls, (std::vector<uint8_t>{0x1E}));
}

TEST_F(SimulatedSerialTest, ModemStatusDeltasAreKeptUntilRead) {
  serial.Line(1).modem = ModemLines{true, true, true, true};
  // Takes all four lines high as the starting point and clears the deltas.
  hw().In(kCom1 + kMsr);
  serial.Line(1).modem = ModemLines{false, true, false, false};
  // DSR is still on (20h). CTS and DCD changed (01h, 08h), and ring counts on its falling edge
  // (04h). This read clears the deltas, so the next shows DSR alone.
  EXPECT_EQ(hw().In(kCom1 + kMsr), 0x20 | 0x01 | 0x04 | 0x08);
  EXPECT_EQ(hw().In(kCom1 + kMsr), 0x20);
}

}  // namespace
}  // namespace platform

#pragma once
// A host line on Linux descriptors: a socket, a pseudo-terminal or a serial device. Input is
// read as soon as an idle wait sees it, but only as much as the line holds for the UART: a
// flood stays in the kernel's buffer. Output is collected and written in batches (when the
// program is about to wait, or when a batch is full), so a whole screen leaves in a few write
// calls; output the caller does not take waits for writability. A terminal line is put in raw
// mode and given back as it was found.
//
// The carrier holds while the peer is there: end of file, EIO, a reset or broken connection,
// a fallen DCD on a serial device, SIGHUP and SIGTERM all drop it, for good. After that the
// line reads nothing more and takes whatever is sent without keeping it, so no wait stalls;
// a line that finds its caller gone raises the program's hang-up flag, as SIGHUP does.
#include <termios.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/host_line.h"
#include "codec/telnet.h"

namespace platform {

struct DescriptorLineOptions {
  int inFd = -1;
  int outFd = -1;
  // The line opened these descriptors itself and closes them at the end.
  bool owned = false;
  // A serial device: 8N1, DTR and RTS raised, DCD and CTS read with the modem-control calls.
  bool serialDevice = false;
  // A TCP socket: the door is the telnet end.
  bool telnet = false;
  // The door is the telnet server of the call (implies telnet): it offers its options when
  // the line opens and answers the client's (telnet_negotiation.h).
  bool telnetServer = false;
};

class DescriptorLine : public HostLine {
 public:
  // Bytes written in one go once a batch is this large.
  static constexpr size_t kBatch = 4096;
  // A slow caller: past this much unwritten output the transmitter waits for the host.
  static constexpr size_t kHighWater = 32768;
  // Input taken from the host ahead of the UART.
  static constexpr size_t kInputAhead = 4096;
  // What a purge reads away from the kernel's buffer at the most, so that a flood cannot
  // hold the program in it.
  static constexpr size_t kPurgeLimit = 65536;
  // How often the modem lines of a serial device are looked at: while idle, and at most
  // while the program polls them.
  static constexpr int kModemIdleCheckMs = 1000;
  static constexpr int kModemPollCheckMs = 20;

  explicit DescriptorLine(const DescriptorLineOptions& options);
  ~DescriptorLine() override;
  DescriptorLine(const DescriptorLine&) = delete;
  DescriptorLine& operator=(const DescriptorLine&) = delete;

  void Poll() override;
  bool NextByte(uint8_t& byte) override;
  void Purge() override;
  bool ReadyToSend() override;
  void Send(uint8_t byte) override;
  size_t SendRoom() override;
  void SendPiece(const uint8_t* bytes, size_t size) override;
  void Flush() override;
  ModemLines Modem() override;
  void SetModemControl(bool dtr, bool rts) override;
  void SetLineControl(uint8_t lcr) override;
  void SetDivisor(uint16_t divisor) override;
  WaitInterest Interest() override;
  void Ready(short inEvents, short outEvents) override;
  CallerTerminal Terminal() override;

  bool Lost() const { return lost_; }
  struct Stats {
    long writes = 0;  // write calls that sent something
    long bytes = 0;
    long reads = 0;  // read calls made
  };
  const Stats& stats() const { return stats_; }

 private:
  void MakeNonBlocking(int& fd, bool& reopened, int& savedFlags);
  // Reads what the line has room for; false at end of file or an error (the line dropped).
  void ReadInput();
  void Take(const char* bytes, size_t size);
  void ReadModem();
  // Writes what it can; with waitMs > 0 it waits that long at most for room.
  void WriteOut(int waitMs);
  void Drop();

  int inFd_;
  int outFd_;
  bool owned_;
  bool serialDevice_;
  bool telnet_;
  bool socket_ = false;
  bool lost_ = false;

  bool inReopened_ = false, outReopened_ = false;
  int inFlags_ = -1, outFlags_ = -1;
  bool termiosSaved_ = false;
  termios savedTermios_{};

  // Reads are due while input may be there: after a read that found some, and again once
  // the program has waited; otherwise every so many polls.
  bool readDue_ = true;
  unsigned pollCount_ = 0;
  ModemLines modem_;
  int64_t modemReadMs_ = 0;

  std::deque<uint8_t> input_;
  std::string output_;
  bool telnetServer_;
  TelnetNegotiation negotiation_;
  TelnetReceiver telnetIn_;
  Stats stats_;
};

}  // namespace platform

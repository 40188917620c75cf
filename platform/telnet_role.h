#pragma once
// What part the door takes in telnet on its caller's line. The door is the telnet server of
// the call when it was handed the TCP connection itself (inetd style: a TCP socket on
// standard input), or when the sysop says the line carries telnet (-T: a socket pair from a
// relay, for one). A socket a BBS passes in DOOR32.SYS comes from a telnet server that has
// negotiated already (or from an SSH or rlogin server): the door only receives telnet there.
// Terminals and serial devices carry plain bytes.
namespace platform {

enum class TelnetRole {
  kNone,      // plain bytes
  kReceiver,  // commands consumed, FFh doubled, nothing offered
  kServer,    // the receiver, and the door negotiates as the server
};

struct TelnetFacts {
  bool tcpSocket = false;   // the line is a TCP socket
  bool handedOver = false;  // a DOOR32.SYS drop file named the line
  bool marked = false;      // -T
};

TelnetRole ChooseTelnetRole(const TelnetFacts& facts);

}  // namespace platform

#pragma once
// The one door object of the game program: the call's state, output to the caller's line and
// the local screen, the emulation's screen-control sequences, the waiting key readers with the
// inactivity rule and the time limit, the sysop's status line and function keys, paging and
// chat. Its operations are spread over the door_*.cc files by concern.
#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "codec/utf8_decoder.h"
#include "codec/utf8_encoder.h"
#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "door/door_wait.h"
#include "door/emulation_record.h"
#include "platform/platform.h"

// A set of the 256 character values, for the keys a menu accepts.
using KeySet = std::bitset<256>;
KeySet MakeKeySet(std::string_view keys);

class Door {
 public:
  Door(platform::Platform& platform, AnsiScreen& screen, SerialPort& port);
  virtual ~Door();
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  // Fields, in their declaration order.
  int16_t PageStart = 420;
  int16_t PageHours = 15;
  bool SysopJoin = false;
  bool Local = false;
  std::string UserName;
  bool ChatRequested = false;
  bool Aborted = false;
  // F4 starts a shell only when the configuration allows it (SHELL=ON); the platform starts
  // one only at a sysop's console.
  bool ShellAllowed = false;
  int16_t MinutesUsed = 0;
  int16_t StartMinute = 0;
  int16_t TimeLimit = 0;
  uint8_t PortNumber = 0;
  EmulationRecord Emulation;
  // The caller's speed as the status line shows it; kept whole, so that 115200 is not shown
  // as its low 16 bits.
  uint32_t Baud = 0;

  // The log of calls: the file (TAVDOR.LOG unless the configuration names another; empty for
  // none), the BBS's node number (0 when nothing gave one), and why the call ended, as the
  // first way out that was taken noted it.
  std::string LogPath = "TAVDOR.LOG";
  int NodeNumber = 0;
  std::string EndReason;

  // Construction and per-call state.
  void Init();
  void BeginCall();
  virtual void AfterSetup() {}
  virtual void Done();

  // Line set-up.
  void SetPortNumber(uint8_t port);
  // False when the port (1 to 4) could not be opened; a number outside 1-4 opens nothing.
  bool OpenPort(uint8_t port);
  void SetBaud(uint32_t speed);
  void SetSpeed(uint16_t speed);
  uint32_t GetBaud() const { return Baud; }
  void SetHandshake(bool cts, bool rts);
  void ClosePort();
  bool LoadEmulation(std::string_view name);

  // Output.
  void Write(std::string_view text);
  void Write(uint8_t ch);
  void WriteLn(std::string_view text);
  void SendRemote(std::string_view text);

  // Keys and line state.
  bool KeyWaiting();
  uint8_t ReadAnyKey();
  uint8_t WaitRemoteKey();
  void PurgeInput();
  bool Online();
  bool CarrierLost();

  // The caller's terminal: code page 437 (as the door has always sent) or UTF-8, in which
  // case the line carries UTF-8 both ways. Chosen at the start of the call.
  void SetUtf8Caller(bool utf8);
  bool Utf8Caller() const { return utf8_; }
  // What the caller's telnet client tells of its terminal (type, window size), waited for
  // a moment at the start of the call (door_caller_terminal.cc); kept for the call.
  const platform::CallerTerminal& LearnCallerTerminal();
  const platform::CallerTerminal& CallerTerminalTold() const { return callerTerminal_; }
  // Asks the caller's terminal whether it shows UTF-8 (see door_charset.cc).
  bool DetectUtf8Caller();
  // A byte from the caller's line is there (a UTF-8 caller's: a whole character).
  bool LineKeyWaiting();
  // A key from the caller's line at a prompt that takes letters: an escape sequence (an arrow
  // or function key) is read whole and gives 0, a lone ESC gives ESC. Call it when
  // LineKeyWaiting holds.
  uint8_t ReadLetterKey();
  // Waits at most that long for a byte from the caller's line; false when none came (or the
  // call ended).
  bool AwaitLineByte(int milliseconds);

  // Time and text.
  int16_t MinuteOfDay();
  std::string TimeOfDayText();
  std::string DateText();

  // Colours, cursor and screen control.
  void GotoXY(uint8_t column, uint8_t row);
  void ClrScr();
  void ClrEol();
  void ClearAbove();
  void ClearBelow();
  void DelLine();
  void SetColor(uint8_t foreground, uint8_t background);

  // Input, inactivity and time limit.
  uint8_t GetKey();
  void WaitForEnter();
  bool AskYesNo(bool showPrompt);
  uint8_t GetMenuKey(const KeySet& allowed);
  void CheckTime();
  int16_t MinutesLeft();
  void ShowMinutesLeft();
  // The door's own inactivity rule (warned from the third minute change, out at the fourth).
  void InactivityStep(InactivityWatch& watch);
  void InactivityStep(InactivityWatch& watch, const InactivityRule& rule);
  InactivityRule DoorInactivity();
  // The one waiting loop (door/door_wait.h): true when the wait's look said it is done, false
  // when the call's end, a chat request or the due time ended it.
  bool Await(const DoorWait& wait);

  // Sysop status line and function keys. The status line's name and minutes, with what the
  // caller is doing, also go to the platform for a sysop's monitor.
  void UpdateStatusLine();
  void ShowKeyHelp();
  void HandleSysopKey();

  // One line of the log of calls: the local time (ISO 8601), the node, the caller and the
  // event. A log that cannot be written costs its lines only, said once to the BBS's log.
  void LogEvent(std::string_view event);
  // The call's first line ("call start, " and how the line is bound); from then on a signal
  // that ends the program at once leaves the call's last line all the same.
  void LogCallStart(std::string_view line);
  // The call's last line: how it ended (EndReason) and how long it lasted.
  void LogCallEnd();
  // A file the call could not write (the rankings file, its lock, the monitor's folder), the
  // line naming it and why ("... cannot write PATH: reason"): logged the first time in the
  // call, not again for the same file and reason; the call goes on.
  void LogUnwritable(const std::string& problem);
  // Notes why the call ends, unless a reason was noted already.
  void NoteEnd(std::string_view reason);
  // Why a call whose line is gone ended: a signal other than the BBS's SIGHUP names itself
  // ("signal SIGTERM"); the line dropping or a SIGHUP is a "hang-up".
  std::string LineGoneReason();
  // Whole minutes and seconds since the call began, as "12m05s".
  std::string CallLength();

  // Paging and chat.
  void PageSysop();
  void Chat();

  // What the caller is doing (the menu, a game, the chat, paging), for a sysop's monitor's
  // listing of the nodes.
  void SetActivity(platform::CallActivity activity);
  platform::CallActivity Activity() const { return status_.activity; }

  // The local side, for the game's own waits and the sysop-only texts.
  bool LocalKeyPressed();
  uint8_t ReadLocalKey();
  void DiscardLocalKeys();
  // A beep on the local console only (neither the caller nor the interpreter hears it).
  void LocalBeep();
  void Pause(int milliseconds);

  platform::Platform& Platform() { return platform_; }
  platform::TextConsole& Console() { return platform_.console; }
  AnsiScreen& Screen() { return screen_; }
  SerialPort& Port() { return port_; }

 private:
  // One byte of output to the line, in the caller's character set.
  void SendLine(uint8_t ch);
  void SendLine(std::string_view text);
  // The next byte from the line, 0 when none is there.
  uint8_t ReadLineByte();
  // What follows the time in each line of the log ("node 3 Jane Caller: ").
  std::string LogLineHead();
  // Makes the platform ready to log the call's end should a signal end the program at once.
  void ArmEndBySignal(int utcOffsetMinutes);
  // The waiting loop's parts: whether the wait is over, what of it is there already (nullptr
  // when nothing is), and the block in the platform's idle step until the earliest thing due.
  bool WaitEnded(const DoorWait& wait);
  const char* ReadyFor(const DoorWait& wait);
  void BlockFor(const DoorWait& wait);

  platform::Platform& platform_;
  AnsiScreen& screen_;
  SerialPort& port_;
  bool utf8_ = false;
  platform::CallerTerminal callerTerminal_;
  Utf8Encoder encoder_;
  Utf8Decoder decoder_;
  int pending_ = -1;  // a byte taken from the line and not yet read, or -1
  int64_t callStartMs_ = 0;
  bool logFailed_ = false;
  bool endBySignalReady_ = false;
  std::set<std::string> unwritable_;  // the call's LogUnwritable lines so far
  platform::CallStatus status_;       // as the status line last showed it
};

// What the caller does while this lives; afterwards what the caller did before.
class ActivityScope {
 public:
  ActivityScope(Door& door, platform::CallActivity activity)
      : door_(door), before_(door.Activity()) {
    door_.SetActivity(activity);
  }
  ~ActivityScope() { door_.SetActivity(before_); }
  ActivityScope(const ActivityScope&) = delete;
  ActivityScope& operator=(const ActivityScope&) = delete;

 private:
  Door& door_;
  platform::CallActivity before_;
};

// The door object: construction, line set-up, output and the key and line primitives.
#include "door/door.h"

#include <fstream>

#include "door/door_text.h"
#include "platform/files.h"

// The cast keeps characters above 127 from turning into negative indexes where char is signed. A
// repeated character sets the same bit again.
KeySet MakeKeySet(std::string_view keys) {
  KeySet set;
  for (char c : keys) set.set(static_cast<uint8_t>(c));
  return set;
}

Door::Door(platform::Platform& platform, AnsiScreen& screen, SerialPort& port)
    : platform_(platform), screen_(screen), port_(port) {
  Init();
  // What this door holds, for the fake platform's check that no wait blocks while it is there.
  platform_.idle.Watch(this, platform::wait_end::kLine, "a byte in the receive ring",
                       [this] { return !Local && (pending_ >= 0 || port_.DataWaiting()); });
  platform_.idle.Watch(this, platform::wait_end::kAbort, "Door.Aborted",
                       [this] { return Aborted; });
  platform_.idle.Watch(this, platform::wait_end::kChat, "a chat request",
                       [this] { return ChatRequested; });
}

// The watch callbacks hold this pointer, so they must be removed before the door goes away.
Door::~Door() { platform_.idle.Unwatch(this); }

// Wider than BeginCall, which leaves the port number, speed, paging hours and emulation alone, so
// a loaded emulation carries over into the next call.
void Door::Init() {
  PageStart = 420;
  PageHours = 15;
  SysopJoin = false;
  Local = false;
  UserName.clear();
  ChatRequested = false;
  Aborted = false;
  MinutesUsed = 0;
  StartMinute = 0;
  TimeLimit = 0;
  PortNumber = 0;
  Emulation = EmulationRecord{};
  Emulation.SetText(EmulationRecord::kLineFeed, "\n");
  Emulation.SetText(EmulationRecord::kBackspace, "\b");
  Emulation.SetText(EmulationRecord::kClearScreen, "\f");
  Baud = 0;
}

void Door::BeginCall() {
  Local = false;
  UserName.clear();
  ChatRequested = false;
  Aborted = false;
  MinutesUsed = 0;
  StartMinute = MinuteOfDay();
  TimeLimit = 5;
  EndReason.clear();
  unwritable_.clear();
  // A steady clock reading beside the minute of day in StartMinute, which starts again at
  // midnight.
  callStartMs_ = platform_.clock.SteadyMs();
}

void Door::Done() { ClosePort(); }

void Door::SetPortNumber(uint8_t port) {
  if (port >= 1 && port <= 4) PortNumber = port;
}

// A number outside 1 to 4 returns before anything changes. A failed open still leaves PortNumber
// set and is reported on the local console.
bool Door::OpenPort(uint8_t port) {
  if (port < 1 || port > 4) return false;
  PortNumber = port;
  const bool opened = port_.Open(port) == 0;
  if (!opened) Console().WriteLn(" Unable to Open Port");
  port_.RaiseDtr();
  port_.SetLineFormat(0, 1);
  return opened;
}

// Only records the speed; SetSpeed also programs the port, but its 16-bit argument cannot carry
// 115200.
void Door::SetBaud(uint32_t speed) { Baud = speed; }

void Door::SetSpeed(uint16_t speed) {
  port_.SetSpeed(speed);
  Baud = speed;
}

void Door::SetHandshake(bool cts, bool rts) {
  if (rts) {
    port_.RaiseRts();
  } else {
    port_.DropRts();
  }
  if (cts) {
    port_.CtsFlowOn();
  } else {
    port_.CtsFlowOff();
  }
}

void Door::ClosePort() {
  port_.RaiseDtr();
  port_.Close();
}

namespace {

// The first record of an emulation file; false when the file is missing or shorter.
bool ReadEmulationRecord(const std::string& path, EmulationRecord& record) {
  std::ifstream in(platform::NativePath(path), std::ios::binary);
  if (!in) return false;
  EmulationRecord read;
  in.read(reinterpret_cast<char*>(read.bytes.data()), EmulationRecord::kSize);
  // A short file fails here, before the caller's record is touched; bytes past the record size are
  // ignored.
  if (in.gcount() != EmulationRecord::kSize) return false;
  record = read;
  return true;
}

}  // namespace

// For "ANSI", tries ANSI.EMU in the program's folder, then in the current one. A missing or short
// first file falls through to the second, and if both fail the present emulation stays.
bool Door::LoadEmulation(std::string_view name) {
  const std::string fileName = std::string(name) + ".EMU";
  const std::string programDir = platform::DirectoryOf(platform_.system.ProgramPath());
  if (!programDir.empty() && ReadEmulationRecord(programDir + fileName, Emulation)) return true;
  return ReadEmulationRecord(fileName, Emulation);
}

// A local session counts as online without the port being asked for carrier.
bool Door::Online() { return Local || port_.Carrier(); }

bool Door::CarrierLost() { return !Local && !port_.Carrier(); }

bool Door::LocalKeyPressed() { return platform_.keyboard.KeyPressed(); }

uint8_t Door::ReadLocalKey() { return platform_.keyboard.ReadKey(); }

void Door::DiscardLocalKeys() {
  while (LocalKeyPressed()) ReadLocalKey();
}

void Door::LocalBeep() { Console().Write(uint8_t{7}); }

void Door::Pause(int milliseconds) { platform_.clock.Pause(milliseconds); }

// The leading :: reaches the free function, which this member's own name would otherwise hide.
std::string Door::TimeOfDayText() { return ::TimeOfDayText(platform_.clock.Now()); }

std::string Door::DateText() { return ::DateText(platform_.clock.Now()); }

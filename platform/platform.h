#pragma once
// Everything a program of the system reaches of the machine, handed down from main: the real
// Linux implementations in the programs, the fakes of fake_platform.h in tests.
#include "platform/call_log.h"
#include "platform/call_monitor.h"
#include "platform/child_program.h"
#include "platform/clock.h"
#include "platform/error_log.h"
#include "platform/exit_chain.h"
#include "platform/idle.h"
#include "platform/keyboard.h"
#include "platform/line_binding.h"
#include "platform/mouse.h"
#include "platform/node_play_point.h"
#include "platform/port_io.h"
#include "platform/random_source.h"
#include "platform/speaker.h"
#include "platform/system_info.h"
#include "platform/text_console.h"
#include "platform/video_memory.h"

namespace platform {

struct Platform {
  VideoMemory& video;
  TextConsole& console;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  RandomSource& random;
  Idle& idle;
  ChildProgram& child;
  MouseDriver& mouse;
  PortIo& ports;
  ExitChain& exitChain;
  SystemInfo& system;
  // Descriptors the BBS hands over for a COM port (DOOR32.SYS).
  LineBinding& lines = NoLineBinding();
  // The BBS's log: one line for each reason the door ends at start-up or cannot record a game.
  ErrorLog& errors = NoErrorLog();
  // The sysop's console offered to a monitor at another terminal while a remote call lasts.
  CallMonitor& monitor = NoCallMonitor();
  // The sysop's log of calls (TAVDOR.LOG): one line per event of each call.
  CallLog& callLog = NoCallLog();
  // Where the nodes of the door find each other for a game between two callers.
  NodePlayPoint& nodePlay = NoNodePlayPoint();
};

}  // namespace platform

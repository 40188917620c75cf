// The run sequence of one call, from the command line to the exit code.
#include "game/shell/startup.h"

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "config/config.h"
#include "door/door.h"
#include "game/engine/game_state.h"
#include "game/shell/capitalize_name.h"
#include "game/shell/drop_file.h"
#include "game/shell/game_context.h"
#include "game/shell/main_menu.h"

namespace {

constexpr int kExitNormal = 0;
constexpr int kExitFailed = 1;

// The caller's time defaults and paging window travel between the door and the reader.
bool ReadConfigInto(Config& config, Door& door) {
  DoorSettings settings{door.PageStart, door.PageHours, door.TimeLimit, door.MinutesUsed};
  if (!ReadConfig(config, settings)) return false;
  door.PageStart = settings.PageStart;
  door.PageHours = settings.PageHours;
  door.TimeLimit = settings.TimeLimit;
  door.MinutesUsed = settings.MinutesUsed;
  return true;
}

// A configured port outside 1-4 must not wrap into a valid one when narrowed.
uint8_t PortArgument(int16_t port) {
  return port >= 1 && port <= 4 ? static_cast<uint8_t>(port) : 0;
}

// Line and emulation set-up; false when the emulation file cannot be loaded.
bool SetUpDoor(Door& door, const Config& config) {
  if (!door.Local) {
    door.SetPortNumber(PortArgument(config.ComPort));
    door.OpenPort(PortArgument(config.ComPort));
    door.SetBaud(config.DefaultBaud > 0 ? static_cast<uint32_t>(config.DefaultBaud) : 0);
    door.SetHandshake(config.UseCts, config.UseRts);
  }
  door.UpdateStatusLine();
  if (!door.LoadEmulation("ansi")) {
    door.Console().WriteLn(" Unable to Load \"ANSI.EMU\"...");
    return false;
  }
  door.Aborted = false;
  return true;
}

// The caller's character set, before anything of the call is shown: as the configuration
// fixes it, or as the caller's terminal answers.
void ChooseCallerCharset(Door& door, const Config& config) {
  switch (ParseCallerCharset(config.Charset)) {
    case CallerCharset::kCp437:
      door.SetUtf8Caller(false);
      break;
    case CallerCharset::kUtf8:
      door.SetUtf8Caller(true);
      break;
    case CallerCharset::kAuto:
      door.SetUtf8Caller(door.DetectUtf8Caller());
      break;
  }
}

void SayGoodbye(Door& door, Config& config) {
  door.GotoXY(1, 22);
  door.SetColor(12, 0);
  if (door.MinutesLeft() < 1) door.WriteLn(" Time Limit Exceeded....");
  door.SetColor(15, 0);
  if (door.Local) config.BbsName = "DOS";
  door.WriteLn(" Returning to " + config.BbsName);
  door.Pause(2000);
  door.UpdateStatusLine();
}

}  // namespace

int RunTavdor(platform::Platform& platform, const std::vector<std::string>& args) {
  SerialPort port(platform.ports, platform.exitChain);
  AnsiScreen screen(platform.console, platform.speaker, platform.clock);
  screen.Reset();
  Config config;
  GameState game;

  platform.console.TextBackground(0);
  game.Player2.Color = 9;
  platform.console.ClrScr();
  platform.console.TextColor(14);

  Door door(platform, screen, port);
  door.BeginCall();

  if (!args.empty()) {
    door.Local = true;
    door.UserName = args[0] + " " + (args.size() > 1 ? args[1] : std::string());
    CapitalizeName(door.UserName);
  }
  if (!ReadConfigInto(config, door)) {
    platform.console.WriteLn("");
    platform.console.WriteLn(std::string(" No Config file ...\"") + kConfigFileName +
                             "\"... Execution Halted ");
    door.Done();
    return kExitFailed;
  }
  if (door.Local) {
    door.TimeLimit = 60;
    door.MinutesUsed = 0;
    config.DefaultBaud = 0;
    door.SetSpeed(0);
  } else if (!ReadDropFile(config, door)) {
    door.Done();
    return kExitFailed;
  }

  door.UpdateStatusLine();
  door.AfterSetup();
  if (!SetUpDoor(door, config)) {
    door.Done();
    return kExitFailed;
  }
  door.UpdateStatusLine();
  if (!door.Online()) platform.console.WriteLn(" To Run Local type \"TAVDOR Your Name\" ");

  game.LeaveGame = false;
  game.Player1.Name = door.UserName.substr(0, 25);
  game.Player2.Name = "COMPUTER";
  game.Player1.Cursor = 0;
  game.Player2.Cursor = 0;

  if (door.Online()) {
    door.UpdateStatusLine();
    if (!door.Local) ChooseCallerCharset(door, config);
    door.PurgeInput();
    if (door.Online()) door.StartMinute = door.MinuteOfDay();
    door.UpdateStatusLine();
    door.Pause(50);
    if ((door.Online() && !door.Aborted) || config.DefaultBaud == 0) {
      GameContext context{platform, door, config, game};
      MainMenu(context);
    }
    if (door.Online() && !door.Aborted) SayGoodbye(door, config);
    door.DiscardLocalKeys();
  }
  if (!door.Online()) {
    platform.console.WriteLn(" No Carrier Detected ");
    door.Pause(500);
  }
  door.SetColor(7, 0);
  door.Write(" ");
  door.Done();
  return kExitNormal;
}

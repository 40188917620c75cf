// The run sequence of one call, from the command line to the exit code.
#include "game/shell/startup.h"

#include <filesystem>
#include <string_view>

#include "comm/ansi_screen.h"
#include "comm/serial_port.h"
#include "config/config.h"
#include "door/door.h"
#include "game/engine/game_state.h"
#include "game/shell/capitalize_name.h"
#include "game/shell/command_line.h"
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

// The BBS's log gets one line for each reason the door ends at start-up.
void Report(platform::Platform& platform, const std::string& text) {
  platform.errors.Report("TAVDOR: " + text);
}

std::string CurrentFolder() {
  std::error_code unknown;
  return std::filesystem::current_path(unknown).string();
}

// A run that ends before its line is set up: the reason shows on the local terminal unless
// the caller may be at it, and goes to the BBS's log, which then knows whose the terminal is.
int EndBeforeTheLine(Door& door, const Config& config, const std::string& logLine) {
  door.Platform().lines.LineSettled(config.ComPort);
  door.Platform().errors.Report(logLine);
  door.Done();
  return kExitFailed;
}

// Line and emulation set-up; false when the emulation file cannot be loaded. portOpened tells
// whether a remote call's port could be opened.
bool SetUpDoor(Door& door, const Config& config, bool& portOpened) {
  portOpened = false;
  if (!door.Local) {
    door.SetPortNumber(PortArgument(config.ComPort));
    portOpened = door.OpenPort(PortArgument(config.ComPort));
    door.SetBaud(config.DefaultBaud > 0 ? static_cast<uint32_t>(config.DefaultBaud) : 0);
    door.SetHandshake(config.UseCts, config.UseRts);
  }
  door.Platform().lines.LineSettled(config.ComPort);
  door.UpdateStatusLine();
  if (!door.LoadEmulation("ansi")) {
    door.Console().WriteLn(" Unable to Load \"ANSI.EMU\"...");
    Report(door.Platform(), "Unable to Load \"ANSI.EMU\"... in " + CurrentFolder());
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

  // A monitor (-W) watches the nodes alone: given a caller's name or a drop file too, the
  // command line is not understood.
  const std::optional<CommandLine> commandLine = ParseCommandLine(args);
  if (!commandLine || commandLine->watch) {
    platform.console.WriteLn("");
    platform.console.WriteLn(" " + UsageText() + " ");
    return EndBeforeTheLine(door, config, UsageText());
  }
  if (commandLine->sysopWatches) platform.lines.SysopWatches();
  const std::vector<std::string>& names = commandLine->names;
  if (!names.empty()) {
    door.Local = true;
    door.UserName = names[0] + " " + (names.size() > 1 ? names[1] : std::string());
    CapitalizeName(door.UserName);
    platform.lines.SysopAtTerminal();
  }
  if (!ReadConfigInto(config, door)) {
    platform.console.WriteLn("");
    platform.console.WriteLn(std::string(" No Config file ...\"") + kConfigFileName +
                             "\"... Execution Halted ");
    return EndBeforeTheLine(door, config,
                            std::string("TAVDOR: No Config file ...\"") + kConfigFileName +
                                "\" in " + CurrentFolder() + "... Execution Halted");
  }
  for (const std::string& complaint : config.SettingComplaints) Report(platform, complaint);
  if (door.Local) {
    door.TimeLimit = 60;
    door.MinutesUsed = 0;
    config.DefaultBaud = 0;
    door.SetSpeed(0);
  } else {
    const std::string dropFile = commandLine->dropFile
                                     ? DropFileOfOption(config, *commandLine->dropFile)
                                     : ConfiguredDropFile(config);
    if (!ReadDropFile(config, door, dropFile)) {
      return EndBeforeTheLine(door, config,
                              "TAVDOR: No USER file " + dropFile + " ... Execution Halted");
    }
  }
  door.ShellAllowed = config.Settings.Shell;

  door.UpdateStatusLine();
  door.AfterSetup();
  bool portOpened = false;
  if (!SetUpDoor(door, config, portOpened)) {
    door.Done();
    return kExitFailed;
  }
  door.UpdateStatusLine();
  if (!door.Online()) {
    platform.console.WriteLn(" To Run Local type \"TAVDOR Your Name\" ");
    const std::string com = "COM" + std::to_string(config.ComPort);
    Report(platform, portOpened ? "No Carrier Detected on " + com
                                : "Unable to Open Port " + com + "... No Carrier Detected");
  }

  game.LeaveGame = false;
  game.Player1.Name = door.UserName.substr(0, 25);
  game.Player2.Name = "COMPUTER";
  game.Player1.Cursor = 0;
  game.Player2.Cursor = 0;

  if (door.Online()) {
    door.UpdateStatusLine();
    // From the first question on, a sysop at another terminal may watch the call and act.
    if (!door.Local) platform.monitor.Offer();
    if (!door.Local) ChooseCallerCharset(door, config);
    door.PurgeInput();
    if (door.Online()) door.StartMinute = door.MinuteOfDay();
    door.UpdateStatusLine();
    door.Pause(50);
    if ((door.Online() && !door.Aborted) || config.DefaultBaud == 0) {
      UnrecordedResults unrecorded(platform.errors);
      GameContext context{platform, door, config, game, &unrecorded};
      MainMenu(context);
      // The call's end: a result still waiting has its last chance.
      unrecorded.Retry();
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

// A small program on the real Linux platform for the end-to-end tests of the platform itself:
// it draws a known screen, shows each key it reads as hex, and on given keys runs the shell,
// beeps, crashes or ends, so that a test in a pseudo-terminal can check the sysop's screen,
// the key decoding, the mouse and the terminal's modes on every way out.
//   platform_probe [--mouse]
// Keys: "q" ends with exit code 3, "x" calls exit(4), "s" runs the shell, "b" beeps,
// "k" crashes with SIGSEGV, "a" aborts, "l" takes the terminal itself as the caller's line,
// "p" takes a pipe as the line, "f" draws 500 whole new screens (then creates the file named
// by PROBE_FLOOD_FILE, if set, and shows "FLOODED"). Every other key is shown on row 20. With a
// line in use a hang-up signal ends the program with exit code 5. When PROBE_READY_FILE names a
// file, it is created once the screen is drawn and the program idles (for runs without a terminal).
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hangup.h"
#include "platform/linux_platform.h"

namespace {

void DrawPattern(platform::Platform& p) {
  // Rows 1-8: the 256 characters, 32 a row, each cell with its own attribute.
  for (int ch = 0; ch < 256; ++ch) {
    const int column = ch % 32 + 1;
    const int row = ch / 32 + 1;
    p.video.Char(column, row) = static_cast<uint8_t>(ch);
    p.video.Attr(column, row) = static_cast<uint8_t>(ch);
  }
  p.console.GotoXY(1, 10);
  p.console.SetTextAttr(0x1E);
  p.console.Write("READY");
  p.console.SetTextAttr(0x07);
}

void Show(platform::Platform& p, int row, const std::string& text) {
  p.console.GotoXY(1, row);
  p.console.ClrEol();
  p.console.Write(text);
}

}  // namespace

int main(int argc, char** argv) {
  platform::LinuxPlatformOptions options;
  options.mouse = argc > 1 && std::strcmp(argv[1], "--mouse") == 0;
  platform::LinuxPlatform linux_platform(options);
  platform::Platform& p = linux_platform.Get();
  p.exitChain.Install([] { std::fputs("", stderr); });
  DrawPattern(p);
  const bool mouse = p.mouse.Reset() != 0;
  Show(p, 11, mouse ? "MOUSE ON" : "MOUSE OFF");
  std::string keys;
  p.clock.Pause(0);  // the screen is drawn
  if (const char* ready = std::getenv("PROBE_READY_FILE")) {
    if (FILE* f = std::fopen(ready, "w")) std::fclose(f);
  }
  while (true) {
    while (!p.keyboard.KeyPressed()) {
      if (platform::HangupSignalled()) {
        Show(p, 22, "HANGUP");
        return 5;
      }
      if (mouse) {
        const int left = p.mouse.PressCount(0);
        const int right = p.mouse.PressCount(1);
        if (left + right > 0) {
          int x, y, b;
          p.mouse.GetState(x, y, b);
          char line[80];
          std::snprintf(line, sizeof line, "PRESS L%d R%d AT %d,%d B%d", left, right, x, y, b);
          Show(p, 21, line);
        }
      }
      p.idle.Step();
    }
    const uint8_t key = p.keyboard.ReadKey();
    switch (key) {
      case 'q':
        Show(p, 22, "BYE");
        return 3;
      case 'x':
        std::exit(4);
      case 's':
        Show(p, 22, p.child.RunShell() ? "SHELL RAN" : "NO SHELL");
        continue;
      case 'l':
        linux_platform.Waits().UseLine(STDIN_FILENO);
        Show(p, 22, "LINE IS THE TERMINAL");
        continue;
      case 'p': {
        int fds[2];
        if (::pipe(fds) == 0) linux_platform.Waits().UseLine(fds[0]);
        Show(p, 22, "LINE IS A PIPE");
        continue;
      }
      case 'f':
        for (int frame = 0; frame < 500; ++frame) {
          for (int row = 1; row <= 24; ++row) {
            for (int column = 1; column <= 80; ++column) {
              p.video.Char(column, row) = static_cast<uint8_t>('A' + (frame + column) % 26);
              p.video.Attr(column, row) = static_cast<uint8_t>((frame + row + column) % 128);
            }
          }
          p.clock.Pause(1);  // flushes the screen, as every wait does
        }
        Show(p, 22, "FLOODED");
        if (const char* done = std::getenv("PROBE_FLOOD_FILE")) {
          if (FILE* f = std::fopen(done, "w")) std::fclose(f);
        }
        continue;
      case 'b':
        p.speaker.Sound(800);
        p.speaker.NoSound();
        continue;
      case 'k':
        p.clock.Pause(1);
        std::raise(SIGSEGV);
        continue;
      case 'a':
        p.clock.Pause(1);
        std::abort();
      default: {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", key);
        keys += hex;
        if (keys.size() > 75) keys.erase(0, keys.size() - 75);
        Show(p, 20, "KEYS " + keys);
      }
    }
  }
}

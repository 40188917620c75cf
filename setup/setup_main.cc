// The setup program: the real platform with the sysop's mouse, and the setup run on it.
#include "platform/linux_platform.h"
#include "setup/setup_main_menu.h"

int main() {
  platform::LinuxPlatform host({.mouse = true});
  return SetupMain(host.Get());
}

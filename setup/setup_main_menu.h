#pragma once
// The whole life of the setup program: the opening screen, the main menu of configuration,
// installation and quitting, and the closing screen.
#include "platform/platform.h"
#include "setup/toolkit.h"

// Returns the program's exit code: 0 after Quit or Escape, 1 when the configuration file
// could not be read.
int SetupMain(platform::Platform& platform);

// The background of the main menu: solid grey bars on rows 1 and 25 with the program's name,
// a light-shade pattern on blue between them.
void OpeningScreen(Toolkit& toolkit);

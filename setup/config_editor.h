#pragma once
// The full-screen form over the settings of "TAVDOR.CFG" in the current folder: a list of the
// seventeen items on the left, each setting's value beside it, texts edited in place and
// choices stepped with Space, Backspace and the arrow keys. Nothing reaches the file until
// the user chooses to save.
#include "setup/toolkit.h"

// Returns false when a configuration file was found but could not be read; the message has
// then been written and the program is to end with exit code 1.
bool ConfigEditor(Toolkit& toolkit);

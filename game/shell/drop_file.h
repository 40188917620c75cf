#pragma once
// The BBS's drop file: the caller's name, speed, time limit and minutes already used, read by
// the line numbers the configuration gives, and the local logon a "COM0" anywhere in it
// reports. A DOOR32.SYS drop file also says how the caller is connected: comm type 0 is a
// local logon, comm type 2 a connection whose descriptor (line 2) becomes the caller's line.
#include "config/config.h"
#include "door/door.h"

// False after the failure message on the local screen when the file cannot be opened; the
// start-up then ends the run with exit code 1.
bool ReadDropFile(Config& config, Door& door);

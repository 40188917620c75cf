#pragma once
// The BBS's drop file: the caller's name, speed, time limit and minutes already used, read by
// the line numbers the configuration gives, and the local logon a "COM0" anywhere in it
// reports. A DOOR32.SYS drop file also says how the caller is connected: comm type 0 is a
// local logon, comm type 2 a connection whose descriptor (line 2) becomes the caller's line.
#include <string>

#include "config/config.h"
#include "door/door.h"

// The drop file lines 6 and 7 name: the folder without its trailing blanks (the setting itself
// is changed), a backslash, and the file's name.
std::string ConfiguredDropFile(Config& config);

// The drop file "-D PATH" names for this call: PATH itself, or the file line 7 names in it when
// PATH is a folder. A file's own name takes the place of line 7, so that it decides the layout
// (CHAIN.TXT's seconds, DOOR32.SYS's connection) as line 7 would.
std::string DropFileOfOption(Config& config, const std::string& path);

// A drop file is read up to this size; what follows is never read (a drop file is a few
// hundred bytes; "-D /dev/zero" must not fill the memory).
inline constexpr size_t kDropFileLimit = 64 * 1024;

// Reads the drop file at path (letter case does not matter). False after the failure message
// on the local screen when it cannot be opened; the start-up then ends the run with exit
// code 1.
bool ReadDropFile(Config& config, Door& door, const std::string& path);
// The same with the drop file of lines 6 and 7.
bool ReadDropFile(Config& config, Door& door);

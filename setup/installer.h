#pragma once
// Installs the door: asks for the folder that holds its files and the folder to put them in,
// creates the target when it is missing, copies the files one by one (Escape stops between
// two files; a TAVDOR.CFG already in the target is kept, a message box says so) and makes the
// target the current folder, so that the configuration editor next works on the installed copy. The
// screen is given back as it was found.
#include <array>
#include <string>

#include "setup/toolkit.h"

// The files of the door in copying order: configuration, the two documents, the game, its
// emulation file and this program. Found in the source folder without regard to letter case.
inline constexpr std::array<const char*, 6> kInstallFiles = {
    "TAVDOR.CFG", "TAVDOR.DOC", "TAVCFG.DOC", "TAVDOR", "ANSI.EMU", "setup"};

// Where both path fields start: the folder of the running setup program, where the door's
// files were shipped beside it; the current folder when that cannot be told.
std::string StartingFolder(Toolkit& toolkit);

// A path in normal form ends in a separator; one without has its blanks removed first.
std::string NormalForm(const std::string& path);

void Installer(Toolkit& toolkit);

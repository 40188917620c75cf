// Writes a configuration file with the new-file values: make_config OUTPUT
// An existing file is left alone, so a sysop's edits in the play folder survive a rebuild.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "config/config.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_config FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  struct stat st;
  if (::stat((folder + "/" + kConfigFileName).c_str(), &st) == 0) return 0;
  if (::chdir(folder.c_str()) != 0) return 1;
  return SaveConfig(Config{}) ? 0 : 1;
}

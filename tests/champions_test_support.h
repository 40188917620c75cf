#pragma once
// Test support: the champions list TAVDOR.RNX as the tests of several nodes read it back.
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "platform/temp_folder.h"

// The champions list by name: points and losses. A name listed twice reads as {-1, -1}, which
// no real entry has, so that a test sees the fault.
inline std::map<std::string, std::pair<int, int>> Champions(const std::string& file) {
  std::map<std::string, std::pair<int, int>> entries;
  const std::string text = TempFolder::Read(file);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 2;
    char name[64] = {};
    double percent = 0;
    int won = 0, lost = 0;
    if (std::sscanf(line.c_str(), "%lf %d %d %63[^\n]", &percent, &won, &lost, name) == 4) {
      if (entries.count(name))
        entries[name] = {-1, -1};
      else
        entries[name] = {won, lost};
    }
  }
  return entries;
}

#pragma once
// The layering rule of the source tree, as layering.txt at its root writes it: the rooms (a top
// folder, or game/<room>), which rooms or interface headers each room's code may include, what
// its tests and programs may include besides, and where headers beyond the C++ standard library
// may be included. Check reads every #include of the tree's .cc and .h files against it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

struct Room {
  std::string name;                   // "platform", "game/rules"
  std::vector<std::string> may;       // rooms, or single headers of another room
  std::vector<std::string> testsMay;  // besides, for its tests and programs
};

struct Table {
  std::vector<Room> rooms;
  std::vector<std::string> systemHeaders;  // rooms and files that may include them
  std::vector<std::string> testPatterns;   // file names of tests and programs, "*" a wildcard
};

// A malformed line is named in errors, by its line number.
Table ParseTable(std::string_view text, std::vector<std::string>& errors);

// Every breach of root/layering.txt in the tree under root, each "path:line: what", sorted by
// path and line; nothing when the tree keeps its layering. Folders named build*, starting with
// a dot, fuzz_corpus and testdata hold no code and are not read.
std::vector<std::string> Check(const std::filesystem::path& root);

}  // namespace layering

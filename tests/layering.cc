/*
 * Checks a source tree's #include lines against the rules in its layering.txt. Check parses the
 * table first and stops at malformed lines or an empty table. Otherwise a Checker validates the
 * table's own entries, then walks the tree and tests each source file's includes. Both passes
 * collect breaches in one list, which is sorted and formatted at the end. Matching is textual:
 * paths are compared with room names as strings relative to the root, and no preprocessing is
 * done.
 */
#include "tests/layering.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <tuple>

namespace layering {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool IsHeaderEntry(std::string_view entry) { return entry.ends_with(".h"); }

// "*" matches any run of characters; everything else itself.
bool Matches(std::string_view pattern, std::string_view name) {
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  const std::string_view head = pattern.substr(0, star);
  const std::string_view rest = pattern.substr(star + 1);
  if (!name.starts_with(head)) return false;
  for (size_t at = head.size(); at <= name.size(); ++at) {
    if (Matches(rest, name.substr(at))) return true;
  }
  return false;
}

// A file that cannot be opened reads as empty text; Check relies on this to report a missing
// layering.txt as having no rooms.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

struct Include {
  int line;
  std::string path;
  bool quoted;  // "project/file.h", not <header>
};

// Works line by line and anchors at the line's start, so an include behind // is skipped, while
// one inside a block comment or under a false #if still counts. Line numbers start at 1.
std::vector<Include> IncludesOf(const std::string& text) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<Include> includes;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::smatch match;
    if (std::regex_search(line, match, kInclude)) {
      includes.push_back({number, match[2].str(), match[1].str() == "\""});
    }
  }
  return includes;
}

// A header of the C++ standard library: <vector>, <cstdint>; never a name with ".h" or a folder.
bool IsStandardHeader(std::string_view header) {
  return header.find('.') == std::string_view::npos && header.find('/') == std::string_view::npos;
}

class Checker {
 public:
  Checker(const fs::path& root, Table table) : root_(root), table_(std::move(table)) {}

  std::vector<std::string> Run() {
    CheckTableEntries();
    for (const std::string& file : SourceFiles()) CheckFile(file);
    std::sort(breaches_.begin(), breaches_.end(), [](const auto& a, const auto& b) {
      return std::tie(a.file, a.line, a.text) < std::tie(b.file, b.line, b.text);
    });
    std::vector<std::string> out;
    for (const Breach& b : breaches_) {
      out.push_back(b.file + ":" + std::to_string(b.line) + ": " + b.text);
    }
    return out;
  }

 private:
  struct Breach {
    std::string file;
    int line;
    std::string text;
  };

  void Add(std::string file, int line, std::string text) {
    breaches_.push_back({std::move(file), line, std::move(text)});
  }

  // The longest matching room name wins: with rooms "game" and "game/rules", "game/rules/a.h"
  // belongs to the latter. Requiring a slash after the name keeps "gamex/a.h" out of "game", and
  // the size test keeps that index in range. The pointer refers into table_.rooms, which must not
  // change while it is in use.
  const Room* RoomOf(std::string_view path) const {
    const Room* best = nullptr;
    for (const Room& room : table_.rooms) {
      if (path.size() > room.name.size() && path.starts_with(room.name) &&
          path[room.name.size()] == '/' && (!best || room.name.size() > best->name.size())) {
        best = &room;
      }
    }
    return best;
  }

  // Only the file name is matched, so a pattern cannot select by folder.
  bool IsTestOrProgram(std::string_view path) const {
    const std::string name = fs::path(path).filename().string();
    return std::any_of(table_.testPatterns.begin(), table_.testPatterns.end(),
                       [&](const std::string& p) { return Matches(p, name); });
  }

  // A header entry admits exactly that path. A room entry admits files whose innermost room has
  // that name, so listing "game" does not admit files of a separate room "game/rules".
  bool Listed(const std::vector<std::string>& entries, std::string_view included) const {
    const Room* target = RoomOf(included);
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
      return IsHeaderEntry(entry) ? entry == included : target && target->name == entry;
    });
  }

  std::vector<std::string> SourceFiles() const {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root_);
         it != fs::recursive_directory_iterator(); ++it) {
      const std::string name = it->path().filename().string();
      if (it->is_directory()) {
        if (name.starts_with("build") || name.starts_with(".") || name == "fuzz_corpus" ||
            name == "testdata") {
          // Must come before the iterator's next increment, which would otherwise descend into the
          // folder.
          it.disable_recursion_pending();
        }
        continue;
      }
      if (name.ends_with(".cc") || name.ends_with(".h")) {
        // Forward slashes and paths relative to the root are what the room names and header
        // entries are compared with.
        files.push_back(fs::relative(it->path(), root_).generic_string());
      }
    }
    return files;
  }

  // Every entry names a room or an existing header; a header entry is an interface that
  // includes no file of the project, so that it brings nothing of its room along.
  void CheckTableEntries() {
    for (const Room& room : table_.rooms) {
      for (const auto* list : {&room.may, &room.testsMay}) {
        for (const std::string& entry : *list) {
          if (!IsHeaderEntry(entry)) {
            if (!std::any_of(table_.rooms.begin(), table_.rooms.end(),
                             [&](const Room& r) { return r.name == entry; })) {
              Add("layering.txt", 0, room.name + " names " + entry + ", which is no room");
            }
            continue;
          }
          if (!fs::is_regular_file(root_ / entry)) {
            Add("layering.txt", 0, room.name + " names " + entry + ", which does not exist");
            continue;
          }
          for (const Include& inc : IncludesOf(ReadFile(root_ / entry))) {
            if (inc.quoted) {
              Add(entry, inc.line,
                  "includes " + inc.path + ", but " + room.name +
                      " may include this header only while it includes no file of the project");
            }
          }
        }
      }
    }
  }

  bool MaySystemHeaders(const std::string& file, const Room& room) const {
    return std::any_of(table_.systemHeaders.begin(), table_.systemHeaders.end(),
                       [&](const std::string& e) { return e == file || e == room.name; });
  }

  void CheckFile(const std::string& file) {
    const Room* room = RoomOf(file);
    if (!room) {
      Add(file, 0, "lies in no room of layering.txt");
      return;
    }
    // Tests and programs are exempt from the system header rule and may also use their room's
    // testsMay list.
    const bool test = IsTestOrProgram(file);
    for (const Include& inc : IncludesOf(ReadFile(root_ / file))) {
      if (!inc.quoted) {
        if (!test && !IsStandardHeader(inc.path) && !MaySystemHeaders(file, *room)) {
          Add(file, inc.line,
              "includes <" + inc.path + ">: " + room->name +
                  " may include the C++ standard library only (system-headers in layering.txt)");
        }
        continue;
      }
      // A quoted path is taken as written from the root, so a bare "file.h" next to the including
      // file has no room and is reported.
      const Room* target = RoomOf(inc.path);
      if (!target) {
        Add(file, inc.line, "includes " + inc.path + ", which lies in no room of layering.txt");
        continue;
      }
      // Comparing pointers suffices because both come from the same vector; files of one room may
      // include each other freely.
      if (target == room || Listed(room->may, inc.path) ||
          (test && Listed(room->testsMay, inc.path))) {
        continue;
      }
      Add(file, inc.line,
          "includes " + inc.path + ": " + room->name + (test ? "'s tests" : "") +
              " may not include " + target->name + " (layering.txt)");
    }
  }

  fs::path root_;
  Table table_;
  std::vector<Breach> breaches_;
};

}  // namespace

// A line such as "a: b c/x.h | d" gives room a, may holding b and c/x.h, and testsMay holding d.
// Bad lines are recorded and skipped, so the returned table may be partial. A repeated
// system-headers or tests-and-programs line replaces the earlier one.
Table ParseTable(std::string_view text, std::vector<std::string>& errors) {
  Table table;
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    if (Words(line).empty()) continue;
    const size_t colon = line.find(':');
    const std::vector<std::string> key =
        colon == std::string::npos ? std::vector<std::string>{} : Words(line.substr(0, colon));
    // Rejects a missing colon, an empty name and a name of several words, so the colon's position
    // is valid below.
    if (key.size() != 1) {
      errors.push_back("layering.txt:" + std::to_string(number) + ": no \"room: ...\"");
      continue;
    }
    const std::string rest = line.substr(colon + 1);
    if (key[0] == "system-headers") {
      table.systemHeaders = Words(rest);
    } else if (key[0] == "tests-and-programs") {
      table.testPatterns = Words(rest);
    } else {
      const size_t bar = rest.find('|');
      Room room{key[0], Words(rest.substr(0, bar)), {}};
      if (bar != std::string::npos) room.testsMay = Words(rest.substr(bar + 1));
      table.rooms.push_back(std::move(room));
    }
  }
  return table;
}

std::vector<std::string> Check(const std::filesystem::path& root) {
  std::vector<std::string> errors;
  Table table = ParseTable(ReadFile(root / "layering.txt"), errors);
  if (table.rooms.empty()) errors.push_back("layering.txt: no rooms");
  // Checking against a partial table would report breaches that only stem from the unread lines.
  if (!errors.empty()) return errors;
  return Checker(root, std::move(table)).Run();
}

}  // namespace layering

// Whether the caller already has a line in the rankings file.
#include <string>

#include "game/shell/main_menu.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

constexpr const char* kRankingsFile = "TAVDOR.RNX";
// The name field is read up to this many characters, leading blanks included.
constexpr size_t kNameFieldLength = 27;

// The name field of one rankings line: what follows percent won, games won and games lost.
// Empty when the line does not start with those three numbers.
std::string NameField(const std::string& line) {
  platform::TextReader fields(line);
  fields.ReadReal();
  fields.ReadLongint();
  fields.ReadLongint();
  if (fields.Failed()) return {};
  return fields.ReadText(kNameFieldLength);
}

}  // namespace

// An exact comparison, not a search for the name inside the line: "Bob" is not "Bobby Jones".
// Each line is taken on its own, so a hand-edited line that does not parse hides no other.
bool CallerIsRanked(const std::string& userName) {
  if (!platform::FileExists(kRankingsFile)) return false;
  platform::TextReader file;
  if (!file.Open(platform::NativePath(kRankingsFile))) return false;
  while (!file.Eof()) {
    std::string name = NameField(file.ReadLine());
    name.erase(0, name.find_first_not_of(' '));
    if (name == userName && !name.empty()) return true;
  }
  return false;
}

#pragma once
// TAVDOR's command line, in the form door programs on Linux BBSes take: options such as
// "-D PATH" for a BBS call, or the local caller's first and last name. An argument that begins
// with "-" is always an option, never part of a name.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
  // The local caller's name, as the arguments that are not options give it; none for a BBS
  // call.
  std::vector<std::string> names;
  // -D: this call's drop file, or the folder that holds it (line 7 then names the file).
  std::optional<std::string> dropFile;
  // -W [N]: a sysop's monitor of this door folder's running nodes, attached to the N-th of
  // their listing, or 0 to choose from the listing.
  std::optional<int> watch;
  // -S: the sysop watches this call on the door's terminal, which then is the sysop's console
  // (unless it is the caller's line). Without it a call is headless.
  bool sysopWatches = false;
};

// One option: its letter (either case), whether it takes a value, and where the value goes.
// A required value follows the letter ("-Dpath") or is the next argument; an optional one
// follows the letter or is the next argument when that is one the option accepts.
struct CommandLineOption {
  enum class Value { kNone, kRequired, kOptional };
  char letter;
  Value value;
  const char* valueName;  // for the usage line
  void (*apply)(CommandLine& line, const std::string& value);
  bool (*accepts)(std::string_view argument) = nullptr;  // for an optional value
};

// The options TAVDOR takes.
std::span<const CommandLineOption> TavdorOptions();

// The command line without the program's name; nothing when an option is unknown or its
// value is missing, or when options and a name are given together (a local game takes no
// option, and a BBS's call has no name on its command line: "-D FILE Eve", or a -D path with
// an unquoted blank, must not turn a call into a local game).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::span<const CommandLineOption> options);
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

// The one-line usage message for the options.
std::string UsageText(std::span<const CommandLineOption> options);
std::string UsageText();

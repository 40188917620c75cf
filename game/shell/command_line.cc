/*
 * Turns the program's arguments into a CommandLine by way of a table of options. ParseCommandLine
 * finds each option's row by its letter, works out its value as the row's kind demands, and lets
 * the row's apply store it; UsageText builds its line from the same rows. A new row in
 * kTavdorOptions therefore reaches both.
 */
#include "game/shell/command_line.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsOption(std::string_view argument) { return !argument.empty() && argument[0] == '-'; }

const CommandLineOption* Find(std::span<const CommandLineOption> options, char letter) {
  for (const CommandLineOption& option : options) {
    if (Lower(option.letter) == Lower(letter)) return &option;
  }
  return nullptr;
}

// A node's number in a monitor's listing: a few digits.
bool IsNodeNumber(std::string_view argument) {
  // Six digits at most and no sign keep std::stoi in the -W row from throwing.
  return !argument.empty() && argument.size() <= 6 &&
         argument.find_first_not_of("0123456789") == std::string_view::npos;
}

const CommandLineOption kTavdorOptions[] = {
    {'D', CommandLineOption::Value::kRequired, "DROPFILE|FOLDER",
     [](CommandLine& line, const std::string& value) { line.dropFile = value; }},
    {'W', CommandLineOption::Value::kOptional, "N",
     [](CommandLine& line, const std::string& value) {
       line.watch = value.empty() ? 0 : std::stoi(value);
     },
     IsNodeNumber},
    {'S', CommandLineOption::Value::kNone, "",
     [](CommandLine& line, const std::string&) { line.sysopWatches = true; }},
};

}  // namespace

std::span<const CommandLineOption> TavdorOptions() { return kTavdorOptions; }

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::span<const CommandLineOption> options) {
  using Value = CommandLineOption::Value;
  CommandLine line;
  bool anyOption = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& argument = args[i];
    if (!IsOption(argument)) {
      line.names.push_back(argument);
      continue;
    }
    // The length check turns away a lone "-", which has no letter and on which substr(2) below
    // would throw.
    const CommandLineOption* option = argument.size() >= 2 ? Find(options, argument[1]) : nullptr;
    if (option == nullptr) return std::nullopt;
    anyOption = true;
    const std::string attached = argument.substr(2);
    // A value that begins with "-" can't be the next argument, only attached to the letter: "-D
    // -S" fails, "-D-S" takes "-S".
    const bool nextIsValue = i + 1 < args.size() && !IsOption(args[i + 1]);
    switch (option->value) {
      case Value::kNone:
        if (!attached.empty()) return std::nullopt;
        option->apply(line, "");
        break;
      case Value::kRequired:
        if (!attached.empty()) {
          option->apply(line, attached);
        } else if (nextIsValue) {
          option->apply(line, args[++i]);
        } else {
          return std::nullopt;
        }
        break;
      case Value::kOptional:
        // Both "-W3" and "-W 3" give 3, but "-Wx" is an error. "-W x" applies the empty value and
        // leaves x as a name, which the check after the loop refuses.
        if (!attached.empty()) {
          if (option->accepts != nullptr && !option->accepts(attached)) return std::nullopt;
          option->apply(line, attached);
        } else if (nextIsValue && option->accepts != nullptr && option->accepts(args[i + 1])) {
          option->apply(line, args[++i]);
        } else {
          option->apply(line, "");
        }
        break;
    }
  }
  // No arguments at all pass this check and give an empty CommandLine, not std::nullopt.
  if (anyOption && !line.names.empty()) return std::nullopt;
  return line;
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  return ParseCommandLine(args, TavdorOptions());
}

// The three rows of kTavdorOptions give "Usage: TAVDOR [-D DROPFILE|FOLDER] [-W [N]] [-S]  or
// TAVDOR FIRST LAST".
std::string UsageText(std::span<const CommandLineOption> options) {
  std::string text = "Usage: TAVDOR";
  for (const CommandLineOption& option : options) {
    text += " [-";
    text += option.letter;
    if (option.value == CommandLineOption::Value::kRequired) {
      text += std::string(" ") + option.valueName;
    } else if (option.value == CommandLineOption::Value::kOptional) {
      text += std::string(" [") + option.valueName + "]";
    }
    text += "]";
  }
  // Short enough for one row of the local screen.
  return text + "  or  TAVDOR FIRST LAST";
}

std::string UsageText() { return UsageText(TavdorOptions()); }

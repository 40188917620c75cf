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
  return !argument.empty() && argument.size() <= 6 &&
         argument.find_first_not_of("0123456789") == std::string_view::npos;
}

const CommandLineOption kTavdorOptions[] = {
    {'D', CommandLineOption::Value::kRequired, "PATH",
     [](CommandLine& line, const std::string& value) { line.dropFile = value; }, nullptr,
     "this call's drop file, or the node's folder that holds it"},
    {'N', CommandLineOption::Value::kRequired, "N",
     [](CommandLine& line, const std::string& value) {
       if (IsNodeNumber(value) && std::stoi(value) >= 1 && std::stoi(value) <= 65535) {
         line.node = std::stoi(value);
       } else {
         line.node = 0;  // no node number: the command line is not understood
       }
     },
     nullptr, "the BBS's node number, when the drop file gives none"},
    {'W', CommandLineOption::Value::kOptional, "N",
     [](CommandLine& line, const std::string& value) {
       line.watch = value.empty() ? 0 : std::stoi(value);
     },
     IsNodeNumber, "the sysop watches the running nodes, or node N at once"},
    {'T', CommandLineOption::Value::kNone, "",
     [](CommandLine& line, const std::string&) { line.telnet = true; }, nullptr,
     "the line carries telnet and the door is its server"},
    {'S', CommandLineOption::Value::kNone, "",
     [](CommandLine& line, const std::string&) { line.sysopWatches = true; }, nullptr,
     "a remote call: the sysop watches on this terminal"},
};

// The answers that end the program at once, in the forms GNU programs take.
bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "-H";
}
bool IsVersion(std::string_view argument) {
  return argument == "--version" || argument == "-V" || argument == "-v";
}

std::string OptionForm(const CommandLineOption& option) {
  std::string form = std::string("-") + option.letter;
  if (option.value == CommandLineOption::Value::kRequired) {
    form += std::string(" ") + option.valueName;
  } else if (option.value == CommandLineOption::Value::kOptional) {
    form += std::string(" [") + option.valueName + "]";
  }
  return form;
}

// One line of the help: the form in a column of its own, then what it does.
std::string HelpLine(const std::string& form, const std::string& what) {
  constexpr size_t kColumn = 22;
  std::string line = "  " + form;
  line += form.size() + 2 < kColumn ? std::string(kColumn - form.size() - 2, ' ') : "  ";
  return line + what + "\n";
}

}  // namespace

std::span<const CommandLineOption> TavdorOptions() { return kTavdorOptions; }

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::span<const CommandLineOption> options) {
  using Value = CommandLineOption::Value;
  CommandLine line;
  bool anyOption = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& argument = args[i];
    if (IsHelp(argument)) {
      line.help = true;
      continue;
    }
    if (IsVersion(argument)) {
      line.version = true;
      continue;
    }
    if (!IsOption(argument)) {
      line.names.push_back(argument);
      continue;
    }
    const CommandLineOption* option = argument.size() >= 2 ? Find(options, argument[1]) : nullptr;
    if (option == nullptr) return std::nullopt;
    anyOption = true;
    const std::string attached = argument.substr(2);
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
  if (anyOption && !line.names.empty()) return std::nullopt;
  return line;
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  std::optional<CommandLine> line = ParseCommandLine(args, TavdorOptions());
  if (line && line->node == 0) return std::nullopt;  // -N without a node's number
  return line;
}

std::string UsageText(std::span<const CommandLineOption> options) {
  std::string text = "Usage: TAVDOR";
  for (const CommandLineOption& option : options) text += " [" + OptionForm(option) + "]";
  // Short enough for one row of the local screen.
  return text + " or TAVDOR FIRST LAST";
}

std::string UsageText() { return UsageText(TavdorOptions()); }

std::string HelpText(std::span<const CommandLineOption> options) {
  std::string text = UsageText(options) + "\n";
  text += "A backgammon and acey-deucey door: a BBS starts it in the door's folder.\n";
  for (const CommandLineOption& option : options) text += HelpLine(OptionForm(option), option.help);
  text += HelpLine("FIRST LAST", "a local game at this terminal, under that name");
  text += HelpLine("-h, --help", "this text");
  text += HelpLine("-V, --version", "the version");
  text += "With no argument the door reads the drop file that TAVDOR.CFG names.\n";
  text += "TAVDOR.DOC in the door's folder tells more; setup installs and configures it.\n";
  return text;
}

std::string HelpText() { return HelpText(TavdorOptions()); }

#pragma once
// Settings beyond the fixed lines of "TAVDOR.CFG": from line 20 on, one "NAME=VALUE" a line, in
// any order. Each setting is one row of a table (its name, what it takes, one line for
// TAVCFG.DOC's list); a new setting is a field of OptionalSettings and a row in the table.
// Lines the table does not know are ignored with a complaint, and kept as they stand.
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct OptionalSettings {
  // SHELL=ON: the sysop's F4 starts a shell, at a sysop's console only.
  bool Shell = false;
  // LOG=PATH: the log of calls (relative to the door's folder); LOG=OFF: none (empty here).
  std::string Log = "TAVDOR.LOG";
  // NODEPLAY=ON: the main menu offers a game against a caller on another node.
  bool NodePlay = false;

  bool operator==(const OptionalSettings&) const = default;
};

struct OptionalSettingRow {
  std::string_view name;   // in capitals, as the file must write it
  std::string_view takes;  // the values, for complaints and the documentation: "ON or OFF"
  // False when the value is not one the setting takes (the setting then keeps its value).
  bool (*apply)(std::string_view value, OptionalSettings& settings);
};

// Every setting the door knows, in the order TAVCFG.DOC lists them.
std::span<const OptionalSettingRow> OptionalSettingRows();

// Applies one line of the file (lineNumber counts from 1, for the complaint). An empty line,
// a line of blanks or one that starts with ";" or "#" says nothing. Gives the complaint for a
// line that is not understood (no "=", an unknown name, a value the setting does not take),
// without the program's name; empty when the line is fine.
std::string ApplySettingLine(std::string_view line, int lineNumber, OptionalSettings& settings);

// The first line of the file that holds settings.
inline constexpr int kFirstSettingLine = 20;

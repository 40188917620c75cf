/*
 * Draws a full-screen form over a loaded Config, lets the sysop pick settings from a menu and
 * edits them in memory until they are saved or dropped. One loop repaints the values, waits for a
 * menu choice and hands it to the matching editor, which either fills in a text field or steps a
 * value key by key. The item number ties this together, being menu position, screen row and switch
 * case at once. Loading has to come first, because it also fills the source from which saving
 * takes the unedited lines.
 */
#include "setup/config_editor.h"

#include <string>

#include "config/config.h"
#include "config/config_reading.h"
#include "platform/home_folder.h"
#include "platform/keyboard.h"
#include "setup/config_steps.h"
#include "setup/edit_field.h"
#include "setup/menu_control.h"

namespace {

// The numbers are the menu's own: MenuChoose leaves one of them in Selected, with 0 for Escape, so
// the order has to match the captions given to MenuInit. Range tests lean on the order too:
// kComPort to kUseCts have a value, kDropFileName to kTimeUsedLine are listed in light cyan, and
// items from kPagingStart on are edited in yellow.
enum Item {
  kComPort = 1,
  kBaud,
  kSysopName,
  kBbsName,
  kBbsDirectory,
  kDropFileName,
  kFirstNameLine,
  kLastNameLine,
  kBaudLine,
  kTimeLimitLine,
  kTimeUsedLine,
  kPagingStart,
  kPagingHours,
  kUseRts,
  kUseCts,
  kExitWithoutSaving,
  kExitAndSave,
};

constexpr int kValueArea = 43;    // first column of a value's 34 cells
constexpr int kValueColumn = 44;  // where the value's text starts
constexpr int kValueWidth = 34;
// A longer value (a folder) shows its start, up to the value area's last column.
constexpr size_t kShownLength = kValueWidth - 1;
constexpr size_t kTextCapacity = 25;
constexpr size_t kDropFileNameCapacity = 13;

// Item 1 stands on row 5 and item 17 on row 21, level with the captions of a menu placed at row 4.
int RowOf(int item) { return item + 4; }

// Both answers take four characters, so that "No" wipes out the last letter of "Yes" when written
// over it.
std::string YesNo(bool on) { return on ? "Yes " : "No  "; }

// The value of a line-and-minutes pair; the editing form has one blank more than the list's.
std::string PairText(int16_t line, int16_t minutes, bool editing) {
  if (line > 0) return std::to_string(line) + (editing ? " " : "");
  return "Defaulted " + std::to_string(minutes) + (editing ? " Minutes  " : " Minutes ");
}

// The keys of a choice item: how the value steps, or that the item ends.
enum class Step { None, Next, Previous, End };

class ConfigForm {
 public:
  explicit ConfigForm(Toolkit& toolkit) : toolkit_(toolkit) {}

  // Returns true on both exits, saved or not, and false when loading fails; the screen is then not
  // restored, which leaves the message standing.
  bool Run() {
    ScreenSave area;
    toolkit_.SaveScreen(area);
    MenuInit(menu_, 5, 4, 70, 17,
             {"  Comm port number                  ", "  Default Baud rate                 ",
              "  SysOp's Name                      ", "  BBS Name                          ",
              "  Directory of BBS                  ", "  Userfile Name (dorinfo1.def etc.) ",
              "  Line number of user first name    ", "  Line number of user last name     ",
              "  Line number of user baud rate     ", "  Line number of user time limit    ",
              "  Line number of user time used     ", "  Time to Start Allowing Paging     ",
              "  How Many Hours to allow Paging    ", "  Use RTS handshaking               ",
              "  Use CTS handshaking               ", "  Exit Without Saving Data          ",
              "  Exit And Save Data                "},
             colour::kBlack);
    toolkit_.DrawBox(4, 3, 72, 20, colour::kYellow, colour::kRed);
    toolkit_.mouse.Hide();
    toolkit_.SetColors(colour::kWhite, colour::kRed);
    toolkit_.WriteAt(7, 3, " Tavlux  Door Configuration");
    toolkit_.mouse.Show();
    toolkit_.StatusBox("Reading Data");
    toolkit_.Pause(100);
    if (!LoadConfig(config_, &source_)) {
      toolkit_.LineEnd();
      toolkit_.console.Write(" TAVDOR.CFG File Not Found ... Execution Halted. ");
      toolkit_.LineEnd();
      return false;
    }
    MenuDraw(toolkit_, menu_);
    for (bool done = false; !done;) {
      // Repainted on each pass: an editor leaves its value in the magenta editing colours, and a
      // known drop file name changes the values of five other rows as well.
      ShowValues();
      MenuChoose(toolkit_, menu_);
      const int item = menu_.Selected;
      if (item == 0 || item == kExitWithoutSaving) {
        done = true;
      } else if (item == kExitAndSave) {
        done = Save();
      } else {
        EditItem(item);
      }
    }
    toolkit_.RestoreScreen(area);
    return true;
  }

 private:
  void ShowValues() {
    toolkit_.mouse.Hide();
    for (int item = kComPort; item <= kUseCts; ++item) {
      const bool lineItem = item >= kDropFileName && item <= kTimeUsedLine;
      toolkit_.SetColors(lineItem ? colour::kLightCyan : colour::kYellow, colour::kBlue);
      toolkit_.WriteAt(kValueArea, RowOf(item), std::string(kValueWidth, ' '));
      toolkit_.WriteAt(kValueColumn, RowOf(item), ShownValue(item).substr(0, kShownLength));
    }
    // The two exit items have no value, so their areas become blanks on black. Only the background
    // is set here; the foreground stays as the last value left it.
    toolkit_.console.TextBackground(colour::kBlack);
    for (int item : {kExitWithoutSaving, kExitAndSave}) {
      toolkit_.WriteAt(kValueArea, RowOf(item), std::string(kValueWidth, ' '));
    }
    toolkit_.mouse.Show();
  }

  std::string ShownValue(int item) const {
    switch (item) {
      case kComPort:
        return "COM" + std::to_string(config_.ComPort);
      case kBaud:
        return std::to_string(config_.DefaultBaud);
      case kSysopName:
        return config_.SysopName;
      case kBbsName:
        return config_.BbsName;
      case kBbsDirectory:
        return config_.BbsDirectory;
      case kDropFileName:
        return config_.DropFileName;
      case kFirstNameLine:
        return std::to_string(config_.FirstNameLine);
      case kLastNameLine:
        return std::to_string(config_.LastNameLine);
      case kBaudLine:
        return std::to_string(config_.BaudLine);
      case kTimeLimitLine:
        return PairText(config_.TimeLimitLine, config_.DefaultTimeLimit, false);
      case kTimeUsedLine:
        return PairText(config_.TimeUsedLine, config_.DefaultTimeUsed, false);
      case kPagingStart:
        return config_.PagingStart;
      case kPagingHours:
        return std::to_string(config_.PagingHours);
      case kUseRts:
        return YesNo(config_.UseRts);
      case kUseCts:
        return YesNo(config_.UseCts);
      default:
        return "";
    }
  }

  bool Save() {
    toolkit_.StatusBox(" Saving Data");
    toolkit_.Pause(1000);
    if (SaveConfig(config_, &source_)) return true;
    // The edits stay in the form, so that the sysop can make the folder writable and save
    // again, or leave knowingly without saving.
    toolkit_.MessageBox(colour::kRed, 4, "Cannot Write TAVDOR.CFG");
    MenuDraw(toolkit_, menu_);
    return false;
  }

  // Prepares the row and passes the item on. The mouse is hidden while the row is painted; the
  // text editors show it again before they wait for keys, whereas a choice item is stepped with it
  // hidden until the last line here.
  void EditItem(int item) {
    toolkit_.mouse.Hide();
    toolkit_.SetColors(colour::kWhite, colour::kMagenta);
    BlankValueArea(item);
    switch (item) {
      case kSysopName:
        EditText(item, config_.SysopName, kTextCapacity);
        break;
      case kBbsName:
        EditText(item, config_.BbsName, kTextCapacity);
        break;
      case kBbsDirectory:
        EditDirectory();
        break;
      case kDropFileName:
        EditDropFileName();
        break;
      default:
        EditChoice(item);
        break;
    }
    toolkit_.mouse.Show();
  }

  // Writes blanks in whatever colours are set at the time, so the caller must have chosen them
  // first.
  void BlankValueArea(int item) {
    toolkit_.WriteAt(kValueArea, RowOf(item), std::string(kValueWidth, ' '));
  }

  // Edits the setting itself, not a copy. The cursor goes back to the first character of the old
  // text before EditField takes over.
  void EditText(int item, std::string& text, size_t capacity) {
    toolkit_.WriteAt(kValueColumn, RowOf(item), text);
    toolkit_.console.GotoXY(kValueColumn, RowOf(item));
    toolkit_.mouse.Show();
    bool escaped = false;  // every way out keeps the text
    EditField(toolkit_, text, capacity, escaped);
  }

  // The folder may be longer than its field, and scrolls inside it; "~/" is the sysop's home.
  void EditDirectory() {
    std::string text = config_.BbsDirectory;
    toolkit_.console.GotoXY(kValueColumn, RowOf(kBbsDirectory));
    toolkit_.mouse.Show();
    bool escaped = false;  // every way out keeps the text
    EditScrollingField(toolkit_, text, config_reading::kDirectoryLength, escaped);
    text = platform::ExpandHome(text);
    const bool endsInSeparator = !text.empty() && (text.back() == '\\' || text.back() == '/');
    if (!FileExists(text + (endsInSeparator ? "" : "\\") + "*.*")) {
      toolkit_.MessageBox(colour::kRed, 9, "Path Not Found");
    }
    if (endsInSeparator) text.pop_back();
    config_.BbsDirectory = text;
  }

  // The name is searched for in upper case and anywhere in the text, so chain.txt and
  // xDORINFO1.DEF both count as known. The presets are applied whenever the item is left with such
  // a name, even an unchanged one, and then replace line numbers set by hand; another name leaves
  // them alone.
  void EditDropFileName() {
    EditText(kDropFileName, config_.DropFileName, kDropFileNameCapacity);
    const std::string upper = UpperCase(config_.DropFileName);
    if (upper.find("DORINFO1.DEF") != std::string::npos) {
      SetDropFileLines(7, 8, 5, 12);
    } else if (upper.find("CHAIN.TXT") != std::string::npos) {
      SetDropFileLines(2, 2, 20, 16);
    }
  }

  // The line numbers a known drop file keeps its caller's data on; the time used is then
  // defaulted to 3 minutes. The defaulted time limit is left as it was.
  void SetDropFileLines(int16_t first, int16_t last, int16_t baud, int16_t timeLimit) {
    config_.FirstNameLine = first;
    config_.LastNameLine = last;
    config_.BaudLine = baud;
    config_.TimeLimitLine = timeLimit;
    config_.TimeUsedLine = 0;
    config_.DefaultTimeUsed = 3;
  }

  // Steps a choice item with the keys until Enter or Escape; the value stands as reached.
  void EditChoice(int item) {
    // A position in kSpeedTable, kept apart from DefaultBaud until the loop ends. A speed the
    // table lacks, such as 300, opens at 115200, and that is stored even when no key steps it.
    int speed = SpeedPosition(config_.DefaultBaud);
    int hour = item == kPagingStart ? PagingHourOf(config_.PagingStart) : 0;
    for (;;) {
      // Done before the first key as well, so a start time that PagingHourOf cannot make sense of
      // is replaced as soon as the item opens: "noon" becomes "7am".
      if (item == kPagingStart) config_.PagingStart = PagingText(hour);
      ShowEditingForm(item, speed);
      const Step step = ReadStep(item);
      if (step == Step::End) break;
      if (step == Step::None) continue;
      const bool next = step == Step::Next;
      switch (item) {
        case kComPort:
          config_.ComPort = static_cast<int16_t>(next ? WrapNext(config_.ComPort, 1, 4)
                                                      : WrapPrevious(config_.ComPort, 1, 4));
          break;
        case kBaud:
          speed = next ? WrapNext(speed, 0, 8) : WrapPrevious(speed, 0, 8);
          break;
        case kFirstNameLine:
          StepLine(config_.FirstNameLine, next);
          break;
        case kLastNameLine:
          StepLine(config_.LastNameLine, next);
          break;
        case kBaudLine:
          StepLine(config_.BaudLine, next);
          break;
        case kTimeLimitLine:
          StepPair(item, config_.TimeLimitLine, config_.DefaultTimeLimit, next);
          break;
        case kTimeUsedLine:
          StepPair(item, config_.TimeUsedLine, config_.DefaultTimeUsed, next);
          break;
        case kPagingStart:
          // Hours 1 to 24 are written as 1am to 12am and then 1pm to 12pm, so one step on from
          // 12am is 1pm, and one step on from 12pm wraps to 1am.
          hour = next ? WrapNext(hour, 1, 24) : WrapPrevious(hour, 1, 24);
          break;
        case kPagingHours:
          config_.PagingHours =
              static_cast<uint8_t>(next ? WrapNext(config_.PagingHours, 0, 24)
                                        : WrapPrevious(config_.PagingHours, 0, 24));
          break;
        case kUseRts:
          config_.UseRts = !config_.UseRts;
          break;
        case kUseCts:
          config_.UseCts = !config_.UseCts;
          break;
        default:
          break;
      }
    }
    if (item == kBaud) config_.DefaultBaud = kSpeedTable[speed];
  }

  // Lines 1 to 99: next wraps from 99 to 1, previous stops at 1.
  static void StepLine(int16_t& line, bool next) {
    if (next) {
      line = static_cast<int16_t>(line >= 99 ? 1 : line + 1);
    } else if (line > 1) {
      --line;
    }
  }

  // A true result from either helper asks for the row to be blanked: stepping down from "Defaulted
  // 0 Minutes" gives line "1", far too short to cover the old text.
  void StepPair(int item, int16_t& line, int16_t& minutes, bool up) {
    if (up ? StepPairUp(line, minutes) : StepPairDown(line, minutes)) BlankValueArea(item);
  }

  // Writes over the previous value without blanking the row. The blanks at the end of a text cover
  // what is left when it shrinks, as with "9 " over "10 " or "1200    " over "115200    ".
  void ShowEditingForm(int item, int speed) {
    const bool yellow = item >= kPagingStart;
    toolkit_.SetColors(yellow ? colour::kYellow : colour::kWhite, colour::kMagenta);
    std::string text;
    switch (item) {
      case kComPort:
        text = "COM" + std::to_string(config_.ComPort);
        break;
      case kBaud:
        text = std::to_string(kSpeedTable[speed]) + "    ";
        break;
      case kFirstNameLine:
        text = std::to_string(config_.FirstNameLine) + " ";
        break;
      case kLastNameLine:
        text = std::to_string(config_.LastNameLine) + " ";
        break;
      case kBaudLine:
        text = std::to_string(config_.BaudLine) + " ";
        break;
      case kTimeLimitLine:
        text = PairText(config_.TimeLimitLine, config_.DefaultTimeLimit, true);
        break;
      case kTimeUsedLine:
        text = PairText(config_.TimeUsedLine, config_.DefaultTimeUsed, true);
        break;
      case kPagingStart:
        text = config_.PagingStart + " ";
        break;
      case kPagingHours:
        text = std::to_string(config_.PagingHours) + " ";
        break;
      case kUseRts:
        text = YesNo(config_.UseRts);
        break;
      case kUseCts:
        text = YesNo(config_.UseCts);
        break;
      default:
        break;
    }
    toolkit_.WriteAt(kValueColumn, RowOf(item), text);
  }

  // Space and Up step to the next value and Backspace and the other extended keys to the
  // previous one, except for the paging hours, where only Up goes forward; the handshaking
  // items toggle with all of them.
  Step ReadStep(int item) {
    while (!toolkit_.KeyWaiting()) toolkit_.platform.idle.Step();
    const uint8_t code = toolkit_.ReadKey();
    bool forward = false;
    // An extended key arrives as a 0 followed by its scan code. The second read is needed
    // whichever key it is, or the scan code would be taken for the next key.
    if (code == 0) {
      forward = toolkit_.ReadKey() == platform::scan::kUp;
    } else if (code == key::kEnter || code == key::kEscape) {
      return Step::End;
    } else if (code == key::kSpace) {
      forward = item != kPagingStart && item != kPagingHours;
    } else if (code != key::kBackspace) {
      return Step::None;
    }
    return forward ? Step::Next : Step::Previous;
  }

  Toolkit& toolkit_;
  Config config_;
  ConfigSource source_;  // the file as loaded: lines not edited are saved as they stood
  MenuControl menu_;
};

}  // namespace

// Each call builds a new form, so the file is read afresh and edits left unsaved do not come back.
bool ConfigEditor(Toolkit& toolkit) { return ConfigForm(toolkit).Run(); }

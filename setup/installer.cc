#include "setup/installer.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/home_folder.h"
#include "setup/copy_file.h"
#include "setup/edit_field.h"

namespace {

constexpr int kPathColumn = 17;
constexpr int kSourceRow = 10;
constexpr int kTargetRow = 13;
constexpr int kPathWidth = 47;
// The copying box's inside from column 12 on, short of its frame at column 71.
constexpr size_t kCopyLineWidth = 59;
constexpr const char* kConfigFile = "TAVDOR.CFG";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path of one character is kept as it is, so the root "/" does not turn into an empty string.
std::string WithoutTrailingSeparator(const std::string& path) {
  if (path.size() > 1 && IsSeparator(path.back())) return path.substr(0, path.size() - 1);
  return path;
}

class InstallDialogue {
 public:
  explicit InstallDialogue(Toolkit& toolkit)
      : toolkit_(toolkit), source_(StartingFolder(toolkit)), target_(source_) {}

  void Run() {
    ScreenSave area;
    toolkit_.SaveScreen(area);
    DrawDialogue();
    EnterPaths();
    toolkit_.RestoreScreen(area);
    if (cancel_) return;
    CopyFiles();
    if (!cancel_) {
      toolkit_.MessageBox(colour::kBlue, 5, "Installation Complete");
      toolkit_.MessageBox(colour::kGreen, 2, "Select Configuration Next");
      if (!platform::ChangeDirectory(WithoutTrailingSeparator(target_))) {
        toolkit_.MessageBox(colour::kRed, 4, " Path Not Found");
      }
    } else {
      toolkit_.MessageBox(colour::kRed, 5, "Installation Aborted ");
    }
    toolkit_.RestoreScreen(area);
  }

 private:
  void DrawDialogue() {
    toolkit_.DrawBox(15, 5, 50, 12, colour::kYellow, colour::kRed);
    toolkit_.mouse.Hide();
    toolkit_.SetColors(colour::kWhite, colour::kRed);
    toolkit_.WriteAt(24, 6, " Tavlux  Door Installation");
    DrawPathField(9, "Installing From (Path).... ", kSourceRow, source_);
    DrawPathField(12, "Where To Install (Path)... ", kTargetRow, target_);
    toolkit_.SetColors(colour::kBlack, colour::kLightGrey);
    toolkit_.WriteAt(33, 16, " <ESC> C");
    toolkit_.console.Write("ancel ");
    toolkit_.console.GotoXY(kPathColumn, kSourceRow);
    toolkit_.mouse.Show();
  }

  void DrawPathField(int labelRow, const char* label, int row, const std::string& path) {
    toolkit_.SetColors(colour::kLightCyan, colour::kRed);
    toolkit_.WriteAt(kPathColumn, labelRow, label);
    toolkit_.console.TextBackground(colour::kBlack);
    toolkit_.WriteAt(kPathColumn, row, std::string(kPathWidth, ' '));
    toolkit_.SetColors(colour::kYellow, colour::kBlack);
    // A path longer than the field shows its start; the field scrolls when it is edited.
    toolkit_.WriteAt(kPathColumn, row, path.substr(0, kPathWidth - 1));
  }

  // Runs the two fields until both are accepted, or the dialogue is cancelled.
  void EnterPaths() {
    do {
      back_ = false;
      cancel_ = false;
      toolkit_.console.GotoXY(kPathColumn, kSourceRow);
      if (EditPath(toolkit_, source_, kSourceRow, kTargetRow) == PathExit::Cancelled) {
        cancel_ = true;
        return;
      }
      source_ = NormalForm(platform::ExpandHome(source_));
      if (!FileExists(source_ + "*.*")) {
        toolkit_.MessageBox(colour::kMagenta, 9, "Path Not Found");
        // In a do-while loop, continue jumps to the condition. Without this flag the loop would
        // end there and the copying would start from a folder that was not found.
        back_ = true;
        continue;
      }
      toolkit_.console.GotoXY(kPathColumn, kTargetRow);
      const PathExit exit = EditPath(toolkit_, target_, kSourceRow, kTargetRow);
      if (exit == PathExit::Cancelled) {
        cancel_ = true;
        return;
      }
      // Going back does not skip the target: it is still normalised, checked and created if
      // missing, and the next round offers it again. If settling it fails, cancel_ outweighs back_
      // in the loop condition.
      back_ = exit == PathExit::BackToSource;
      target_ = NormalForm(platform::ExpandHome(target_));
      SettleTarget();
    } while (back_ && !cancel_);
  }

  // The target must differ from the source; a missing one is created (one level).
  void SettleTarget() {
    // The same folder under another name would have every file emptied as it is copied.
    if (UpperCase(target_) == UpperCase(source_) || platform::SameEntry(target_, source_)) {
      toolkit_.MessageBox(colour::kCyan, 6, "Directory Error");
      cancel_ = true;
      return;
    }
    if (FileExists(target_ + "*.*")) return;
    toolkit_.StatusBox("Path Not Found");
    toolkit_.mouse.Hide();
    if (platform::MakeDirectory(WithoutTrailingSeparator(target_))) {
      toolkit_.WriteAt(30, 10, "  Directory Created...");
    } else {
      toolkit_.WriteAt(30, 10, "Cannot create directory");
      cancel_ = true;
    }
    toolkit_.LineEnd();
    toolkit_.mouse.Show();
    toolkit_.Pause(2000);
  }

  void CopyFiles() {
    toolkit_.MessageBox(colour::kBlue, 3, "Installation Begins");
    toolkit_.DrawBox(10, 3, 60, 20, colour::kYellow, colour::kCyan);
    toolkit_.mouse.Hide();
    toolkit_.SetColors(colour::kLightRed, colour::kCyan);
    toolkit_.WriteAt(12, 3, " Press <ESC> to Abort...");
    toolkit_.mouse.Show();
    int failures = 0;
    for (size_t n = 1; n <= kInstallFiles.size() && !cancel_; ++n) {
      const std::string name = kInstallFiles[n - 1];
      // An upgrade: the sysop's configuration in the target stays as it is.
      const bool keep = name == kConfigFile && FileExists(target_ + name);
      toolkit_.mouse.Hide();
      toolkit_.SetColors(colour::kWhite, colour::kCyan);
      toolkit_.console.GotoXY(12, static_cast<int>(n) + 4);
      // Inside the box, whatever the target's length.
      const std::string line =
          keep ? "Keeping " + target_ + name : "Copying " + name + " to " + target_ + name;
      toolkit_.WriteInRow(line.substr(0, kCopyLineWidth));
      toolkit_.LineEnd();
      toolkit_.mouse.Show();
      if (keep) {
        toolkit_.MessageBox(colour::kBlue, 3, "Existing TAVDOR.CFG Kept");
      } else if (!CopyFile(toolkit_, source_ + name, target_) && ++failures >= 2) {
        toolkit_.MessageBox(colour::kRed, 2, "Too Many Files Missing");
        cancel_ = true;
      }
      if (EscapePressed()) cancel_ = true;
      toolkit_.Pause(100);
      // Escape pressed during the wait stops the copying before the next file, and after the
      // last one it still counts: the installation is reported aborted.
      if (!cancel_ && EscapePressed()) cancel_ = true;
    }
  }

  // Reads only when a key is waiting, so the copying does not stop for input. Each call takes at
  // most one key, and any key other than Escape is thrown away.
  bool EscapePressed() { return toolkit_.KeyWaiting() && toolkit_.ReadKey() == key::kEscape; }

  Toolkit& toolkit_;
  // source_ has to stay declared before target_: members are initialised in this order, and
  // target_ starts as a copy of source_.
  std::string source_;
  std::string target_;
  bool back_ = false;
  bool cancel_ = false;
};

}  // namespace

std::string StartingFolder(Toolkit& toolkit) {
  const std::string program = toolkit.platform.system.ProgramPath();
  const std::string folder = WithoutTrailingSeparator(platform::DirectoryOf(program));
  if (!folder.empty() && platform::FindEntry(folder) == platform::EntryKind::Directory)
    return folder;
  return platform::CurrentDirectory();
}

std::string NormalForm(const std::string& path) {
  // A closing separator marks the path as finished, so its blanks stay: "/srv/my doors/" is
  // unchanged while "/srv/my doors" becomes "/srv/mydoors/".
  if (!path.empty() && IsSeparator(path.back())) return path;
  std::string normal;
  for (char c : path) {
    if (c != ' ') normal.push_back(c);
  }
  // A path written with DOS separators goes on with them.
  const bool dosStyle =
      normal.find('\\') != std::string::npos && normal.find('/') == std::string::npos;
  // Only a path with backslashes and no slash gets a backslash. A mixed path, one without
  // separators and an empty one get a slash, so "" becomes "/".
  normal.push_back(dosStyle ? '\\' : '/');
  return normal;
}

void Installer(Toolkit& toolkit) { InstallDialogue(toolkit).Run(); }

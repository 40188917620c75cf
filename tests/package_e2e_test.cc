// The release as a new sysop gets it: the Debian package built with CPack, unpacked into a
// scratch root (as dpkg would install it), a door folder installed with its tavdor-setup, and
// a local call played from that folder to the menu; reinstalling keeps the configuration.
// lintian finds no error in the package.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "tests/e2e_harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 20000;

// The command's standard output and error, and its exit code.
int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string BoxText(e2e::TerminalScreen& screen) {
  if (screen.RowText(10, 33, 48) != " Press [Enter]..") return "";
  std::string text = screen.RowText(8, 26, 54);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// tavdor-setup's Install into target, every message box answered; the boxes seen.
std::vector<std::string> InstallWithSetup(const std::string& command, const std::string& target) {
  e2e::ProgramOptions options;
  options.path = command;
  e2e::PtyProgram setup(options);
  std::vector<std::string> boxes;
  if (!setup.WaitForText(" Configuration    ", kWaitMs)) return boxes;
  setup.Send("i");
  if (!setup.WaitForText("Tavlux  Door Installation", kWaitMs)) return boxes;
  setup.Send("\r");
  setup.Pump(200);
  setup.Send(target + "\r");
  for (int i = 0; i < 8; ++i) {
    std::string text;
    if (!setup.WaitFor([&] { return !(text = BoxText(setup.Screen())).empty(); }, kWaitMs)) break;
    boxes.push_back(text);
    setup.Send("\r");
    setup.WaitFor([&] { return BoxText(setup.Screen()) != text; }, kWaitMs);
    if (text == "Select Configuration Next") break;
  }
  setup.WaitForText(" Configuration    ", kWaitMs);
  setup.Send("q");
  setup.WaitForExit(kWaitMs);
  return boxes;
}

TEST(PackageE2eTest, InstallFromThePackageAndPlayToTheMenu) {
  TempFolder scratch;
  std::string output;
  ASSERT_EQ(RunCommand(std::string("cpack --config ") + BUILD_DIR +
                           "/CPackConfig.cmake -G DEB -B " + scratch.Path() + "/out",
                       output),
            0)
      << output;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(scratch / "out")) {
    if (entry.path().extension() == ".deb") deb = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << output;
  EXPECT_NE(deb.find(std::string("tavdor_") + TAVDOR_VERSION + "-"), std::string::npos) << deb;

  // What the package says it needs: the C and C++ runtime only.
  ASSERT_EQ(RunCommand("dpkg-deb -f " + deb + " Depends", output), 0) << output;
  for (const char* library : {"libc6", "libstdc++6"}) {
    EXPECT_NE(output.find(library), std::string::npos) << output;
  }
  const std::string root = scratch / "root";
  ASSERT_EQ(RunCommand("dpkg-deb -x " + deb + " " + root, output), 0) << output;
  for (const char* path :
       {"/usr/bin/tavdor-setup", "/usr/libexec/tavdor/TAVDOR", "/usr/libexec/tavdor/setup",
        "/usr/libexec/tavdor/TAVLEAG", "/usr/share/doc/tavdor/examples/TAVLEAG.SMP",
        "/usr/share/man/man6/tavdor.6.gz", "/usr/share/man/man6/tavdor-setup.6.gz",
        "/usr/share/doc/tavdor/examples/tavdor.socket",
        "/usr/share/doc/tavdor/examples/tavdor@.service", "/usr/share/doc/tavdor/copyright"}) {
    EXPECT_TRUE(fs::exists(root + path)) << path;
  }

  // A door folder from the packaged setup, and a call played there.
  const std::string door = scratch / "door";
  const std::vector<std::string> boxes = InstallWithSetup(root + "/usr/bin/tavdor-setup", door);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Installation Begins", "Installation Complete",
                                             "Select Configuration Next"}));
  for (const char* name :
       {"TAVDOR", "setup", "ANSI.EMU", "TAVDOR.CFG", "TAVDOR.DOC", "TAVCFG.DOC"}) {
    EXPECT_EQ(TempFolder::Read(door + "/" + name),
              TempFolder::Read(root + "/usr/libexec/tavdor/" + name))
        << name;
  }
  e2e::ProgramOptions options;
  options.path = door + "/TAVDOR";
  options.args = {"Jane", "Sysop"};
  options.workingDirectory = door;
  {
    e2e::PtyProgram call(options);
    ASSERT_TRUE(call.WaitForText(" Selection? =>", kWaitMs)) << call.Screen().Text();
    call.Send("q");
    ASSERT_TRUE(call.WaitForExit(kWaitMs));
    EXPECT_EQ(call.ExitCode(), 0);
  }
  EXPECT_NE(TempFolder::Read(door + "/TAVDOR.LOG").find("Jane Sysop: call end: quit"),
            std::string::npos);

  // An upgrade: the sysop's configuration stays.
  std::string configured = TempFolder::Read(door + "/TAVDOR.CFG");
  configured += "LOG=calls.log\r\n";
  TempFolder::Write(door + "/TAVDOR.CFG", configured);
  EXPECT_EQ(InstallWithSetup(root + "/usr/bin/tavdor-setup", door),
            (std::vector<std::string>{"Installation Begins", "Existing TAVDOR.CFG Kept",
                                      "Installation Complete", "Select Configuration Next"}));
  EXPECT_EQ(TempFolder::Read(door + "/TAVDOR.CFG"), configured);

  // lintian, where the test tools are installed.
  if (RunCommand("command -v lintian", output) == 0) {
    RunCommand("lintian " + deb, output);
    EXPECT_EQ(output.find("\nE: "), std::string::npos) << output;
    EXPECT_NE(output.rfind("E: ", 0), 0u) << output;
  }
}

}  // namespace

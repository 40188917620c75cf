#pragma once
// Runs the sysop's command interpreter on the local terminal and waits for it to end.
namespace platform {

class ChildProgram {
 public:
  virtual ~ChildProgram() = default;
  // False when the interpreter could not be started.
  virtual bool RunShell() = 0;
};

}  // namespace platform

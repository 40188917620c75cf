#pragma once
// The chain of exit procedures: each installer remembers the procedure before it and hands
// over to it. The program runs the chain once on every way out (normal end, signals).
#include <functional>

namespace platform {

class ExitChain {
 public:
  using Procedure = std::function<void()>;
  Procedure Current() const { return current_; }
  void Install(Procedure procedure) { current_ = std::move(procedure); }
  // Runs the chain once; later calls do nothing.
  void Run() {
    Procedure p = std::move(current_);
    current_ = nullptr;
    if (p) p();
  }

 private:
  Procedure current_;
};

}  // namespace platform

#pragma once
// Test fakes of every platform interface: a virtual clock that a pause advances at once,
// scripted keys, a fixed random seed, a recording speaker and shell, a scripted mouse, I/O
// ports where no UART answers, an error log that keeps its reports, and a monitor point that
// keeps the call's status. FakePlatform owns one
// of each.
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform {

class FakeClock : public Clock {
 public:
  // 5 March 1994, 10:00:00 unless a test sets another time.
  DateTime start{1994, 3, 5, 10, 0, 0, 0};
  int64_t elapsedMs = 0;

  void SetTime(int hour, int minute, int second = 0) {
    start.hour = hour;
    start.minute = minute;
    start.second = second;
    start.hundredths = 0;
    elapsedMs = 0;
  }
  void Advance(int64_t ms) { elapsedMs += ms; }

  DateTime Now() override {
    DateTime t = start;
    int64_t ms =
        ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.hundredths * 10 + elapsedMs;
    const int64_t dayMs = 24LL * 3600 * 1000;
    t.day += static_cast<int>(ms / dayMs);  // good enough for tests that cross one midnight
    ms %= dayMs;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.hundredths = static_cast<int>(ms / 10 % 100);
    return t;
  }
  int64_t SteadyMs() override { return elapsedMs; }
  void Pause(int milliseconds) override {
    pauses.push_back(milliseconds);
    if (milliseconds > 0) elapsedMs += milliseconds;
  }
  std::vector<int> pauses;
};

// Keys are played in order; an action in the script runs when the reader reaches it (for
// example to advance the clock or drop the line between two keys). A hold keeps the keys after
// it back until its condition is true (for a key that must come while something runs); an
// action with a hold runs first and the hold is judged from the next look on (a mouse click
// that counts as taken once the program has read it). Reading past the end of the script, or
// into a hold that is not yet over, throws Exhausted, which ends a scenario that would
// otherwise wait forever.
class FakeKeyboard : public Keyboard {
 public:
  struct Exhausted : std::runtime_error {
    Exhausted() : std::runtime_error("the scripted keys ran out") {}
  };

  void Type(std::string_view text) {
    for (char c : text) Key(static_cast<uint8_t>(c));
  }
  void Key(uint8_t ch) { script_.push_back(Item{ch}); }
  void Extended(uint8_t scanCode) {
    Key(0);
    Key(scanCode);
  }
  void Then(std::function<void()> action) { script_.push_back(Item{0, std::move(action)}); }
  void Then(std::function<void()> action, std::function<bool()> holdUntil) {
    script_.push_back(Item{0, std::move(action), std::move(holdUntil)});
  }
  void When(std::function<bool()> condition) {
    script_.push_back(Item{0, nullptr, std::move(condition)});
  }
  // A moment with no key pressed: the first look at the keyboard that reaches it sees none,
  // so that keys after it survive a program's discarding of waiting keys.
  void Gap() { script_.push_back(Item{0, nullptr, nullptr, true}); }
  bool Empty() {
    RunActions();
    return script_.empty();
  }
  size_t Waiting() {
    RunActions();
    return script_.size();
  }
  // What is left of the script, without a look that would run anything.
  size_t Left() const { return script_.size(); }

  bool KeyPressed() override {
    RunActions();
    if (!script_.empty() && script_.front().gap) {
      script_.pop_front();
      lookedEmpty_ = true;
      return false;
    }
    const bool pressed = !script_.empty() && script_.front().IsKey();
    lookedEmpty_ = !pressed;
    return pressed;
  }
  // A key is pressed that the last look at the keyboard did not find missing: a wait that
  // blocks now would leave it waiting. (A key after a gap counts as pressed during the rest
  // that follows the look that met the gap.) Runs no action, passes no hold and takes no gap.
  bool KeyHeld() const {
    return !lookedEmpty_ && !script_.empty() && script_.front().IsKey();
  }
  // A read that waits passes over gaps.
  uint8_t ReadKey() override {
    RunActions();
    while (!script_.empty() && script_.front().gap) {
      script_.pop_front();
      RunActions();
    }
    if (script_.empty() || !script_.front().IsKey()) throw Exhausted();
    const uint8_t ch = script_.front().ch;
    script_.pop_front();
    lookedEmpty_ = false;
    return ch;
  }

 private:
  struct Item {
    uint8_t ch = 0;
    std::function<void()> action = nullptr;
    std::function<bool()> holdUntil = nullptr;
    bool gap = false;
    bool started = false;  // the action of a hold has run
    bool IsKey() const { return !action && !holdUntil && !gap; }
  };
  // Runs the actions reached and passes the holds that are over.
  void RunActions() {
    while (!script_.empty() && (script_.front().action || script_.front().holdUntil)) {
      Item& item = script_.front();
      if (!item.holdUntil) {
        auto action = std::move(item.action);
        script_.pop_front();
        action();
        continue;
      }
      if (!item.started) {
        item.started = true;
        if (item.action) {
          auto action = item.action;
          action();
          return;
        }
      }
      if (!script_.front().holdUntil()) return;
      script_.pop_front();
    }
  }
  std::deque<Item> script_;
  bool lookedEmpty_ = false;
};

class FakeSpeaker : public Speaker {
 public:
  std::vector<int> tones;  // each Sound's frequency; 0 for each NoSound
  void Sound(int hertz) override { tones.push_back(hertz); }
  void NoSound() override { tones.push_back(0); }
};

class FakeRandom : public RandomSource {
 public:
  explicit FakeRandom(unsigned seed = 12345) : engine_(seed) {}
  int reseeds = 0;
  void Reseed() override { ++reseeds; }
  double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_;
};

// Each idle step advances the virtual clock; a loop that idles far too long is a fault in the
// scenario and ends it. So is a wait that asks to block while something that would end it is
// already there (a probe of its kind reports it) or its due time has passed: on the real
// platform it would sleep until the next clock minute. That throws BlockedWhileReady, naming
// the wait and what was there, which fails the test.
class FakeIdle : public Idle {
 public:
  explicit FakeIdle(FakeClock& clock) : clock_(clock) {}
  int stepMs = 10;
  long steps = 0;
  long limit = 10'000'000;
  struct Runaway : std::runtime_error {
    Runaway() : std::runtime_error("a wait idled past the scenario's limit") {}
  };
  struct BlockedWhileReady : std::logic_error {
    explicit BlockedWhileReady(const std::string& what) : std::logic_error(what) {}
  };
  void Block(const IdleWait& wait) override {
    if (++steps > limit) throw Runaway();
    for (const Probe& probe : probes_) {
      if ((wait.endsOn & probe.kind) != 0 && probe.ready()) {
        throw BlockedWhileReady(std::string(wait.name) + " asked to block while " + probe.what +
                                " was there");
      }
    }
    if (wait.dueMs >= 0 && clock_.SteadyMs() >= wait.dueMs) {
      throw BlockedWhileReady(std::string(wait.name) + " asked to block past its due time");
    }
    if (wait.minuteMs >= 0 && clock_.SteadyMs() >= wait.minuteMs) {
      throw BlockedWhileReady(std::string(wait.name) + " asked to block past the minute's change");
    }
    clock_.Advance(stepMs);
  }
  void Watch(const void* owner, unsigned kind, const char* what,
             std::function<bool()> ready) override {
    probes_.push_back(Probe{owner, kind, what, std::move(ready)});
  }
  void Unwatch(const void* owner) override {
    std::erase_if(probes_, [owner](const Probe& p) { return p.owner == owner; });
  }

 private:
  struct Probe {
    const void* owner;
    unsigned kind;
    const char* what;
    std::function<bool()> ready;
  };
  FakeClock& clock_;
  std::vector<Probe> probes_;
};

class FakeChildProgram : public ChildProgram {
 public:
  int runs = 0;
  bool startable = true;
  bool RunShell() override {
    ++runs;
    return startable;
  }
};

class FakeMouse : public MouseDriver {
 public:
  bool present = true;
  bool visible = false;
  int x = 0, y = 0, buttons = 0;
  int presses[2] = {0, 0};
  std::vector<std::string> calls;

  // A click on a text cell (column, row): the pointer moves there and the button's count rises.
  void ClickCell(int column, int row, int button = 0) {
    x = (column - 1) * 8;
    y = (row - 1) * 8;
    ++presses[button];
  }
  int Reset() override { return present ? -1 : 0; }
  void ShowPointer() override {
    calls.push_back("show");
    visible = true;
  }
  void HidePointer() override {
    calls.push_back("hide");
    visible = false;
  }
  void GetState(int& px, int& py, int& pb) override {
    px = x;
    py = y;
    pb = buttons;
  }
  void SetPosition(int px, int py) override {
    x = px;
    y = py;
  }
  int PressCount(int button) override {
    if (button < 0 || button > 1) return 0;
    const int n = presses[button];
    presses[button] = 0;
    return n;
  }
};

// No UART answers at any address: every port reads FFh.
class FakePortIo : public PortIo {
 public:
  std::map<uint8_t, Handler> vectors;
  bool interruptsEnabled = true;
  uint8_t In(uint16_t) override { return 0xFF; }
  void Out(uint16_t, uint8_t) override {}
  void OutWord(uint16_t, uint16_t) override {}
  void DisableInterrupts() override { interruptsEnabled = false; }
  void EnableInterrupts() override { interruptsEnabled = true; }
  Handler GetVector(uint8_t number) override { return vectors[number]; }
  void SetVector(uint8_t number, Handler handler) override { vectors[number] = std::move(handler); }
};

class FakeSystemInfo : public SystemInfo {
 public:
  std::string programPath = "/nonexistent/TAVDOR";
  long freeBytes = 420 * 1024;
  std::string ProgramPath() override { return programPath; }
  long FreeMemoryBytes() override { return freeBytes; }
};

// Records the descriptors handed over for each COM port, and what the run said of the local
// terminal: "sysop" for SysopAtTerminal, "watches" for SysopWatches, "settled N" for
// LineSettled(N). What the caller's client has told of its terminal is the test's to set (and
// to change while the call runs).
class FakeLineBinding : public LineBinding {
 public:
  std::map<int, int> descriptors;
  std::vector<std::string> terminal;
  bool telnetServed = false;
  CallerTerminal callerTerminal;
  void ServeTelnet() override { telnetServed = true; }
  CallerTerminal Terminal(int) override { return callerTerminal; }
  void UseDescriptor(int comPort, int fd) override { descriptors[comPort] = fd; }
  void SysopAtTerminal() override { terminal.push_back("sysop"); }
  void SysopWatches() override { terminal.push_back("watches"); }
  void LineSettled(int comPort) override {
    terminal.push_back("settled " + std::to_string(comPort));
  }
};

// Keeps every report, in order.
class FakeErrorLog : public ErrorLog {
 public:
  std::vector<std::string> reports;
  void Report(std::string_view line) override { reports.emplace_back(line); }
};

// Keeps every line appended, with the file it went to; fails every append while failing.
class FakeCallLog : public CallLog {
 public:
  struct Entry {
    std::string path, line;
  };
  std::vector<Entry> entries;
  bool failing = false;
  bool Append(std::string_view path, std::string_view line) override {
    if (failing) return false;
    entries.push_back({std::string(path), std::string(line)});
    return true;
  }
  // The signal a test says ended the call, and the line made ready for one that ends the
  // program at once (empty path: none).
  std::string endingSignal;
  std::string EndingSignal() override { return endingSignal; }
  struct SignalLine {
    std::string path, head;
    int64_t msIntoCall = 0;
    int utcOffsetMinutes = 0;
  } signalLine;
  void PrepareEndBySignal(std::string_view path, std::string_view head, int64_t msIntoCall,
                          int utcOffsetMinutes) override {
    signalLine = {std::string(path), std::string(head), msIntoCall, utcOffsetMinutes};
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Entry& e : entries) lines.push_back(e.line);
    return lines;
  }
};

// Counts the offers of the sysop's console and keeps every status reported.
class FakeCallMonitor : public CallMonitor {
 public:
  int offers = 0;
  std::vector<CallStatus> reports;
  void Offer() override { ++offers; }
  void Report(const CallStatus& status) override { reports.push_back(status); }
  void OnWatchChange(std::function<void(bool)> l) override { watchListener = std::move(l); }
  std::function<void(bool)> watchListener;
};

struct FakePlatform {
  VideoMemory video;
  FakeSpeaker speaker;
  TextConsole console{video, speaker};
  FakeKeyboard keyboard;
  FakeClock clock;
  FakeRandom random;
  FakeIdle idle{clock};
  FakeChildProgram child;
  FakeMouse mouse;
  FakePortIo ports;
  ExitChain exitChain;
  FakeSystemInfo system;
  FakeLineBinding lines;
  FakeErrorLog errors;
  FakeCallMonitor monitor;
  FakeCallLog callLog;
  Platform platform{video, console, keyboard,  clock,  speaker, random, idle,    child,
                    mouse, ports,   exitChain, system, lines,   errors, monitor, callLog};

  FakePlatform() {
    idle.Watch(&keyboard, wait_end::kKeyboard, "a key on the local keyboard",
               [this] { return keyboard.KeyHeld(); });
  }
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  // The characters of one screen row between two columns, for assertions.
  std::string RowText(int row, int first = 1, int last = kScreenColumns) const {
    std::string text;
    for (int c = first; c <= last; ++c) text.push_back(static_cast<char>(video.Char(c, row)));
    return text;
  }
};

}  // namespace platform

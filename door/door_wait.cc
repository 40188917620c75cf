// The door's one waiting loop (door/door_wait.h): every wait of the door and the game runs
// here, and this is the one place that asks whether anything is ready before it lets the
// platform block. A wait that blocked while its key was already in the receive ring, or while
// Door.Aborted was set, slept until the next clock minute on the real platform.
#include "door/door_wait.h"

#include "door/door.h"

namespace {

// A little past the clock's next minute, on the steady count: the minute has surely turned
// when a wait that blocked until then returns, so it does not wake twice for one change.
constexpr int64_t kMinuteMarginMs = 10;

}  // namespace

void Door::InactivityStep(InactivityWatch& watch, const InactivityRule& rule) {
  const std::string now = TimeOfDayText();
  if (watch.last.empty()) {
    watch.last = now;
    return;
  }
  if (now == watch.last) return;
  ++watch.count;
  watch.last = now;
  if (rule.onMinute) rule.onMinute();
  if (watch.count >= rule.warnFrom && rule.warn) rule.warn();
  if (watch.count >= rule.removeAt && rule.remove) {
    rule.remove();
  } else if (watch.count >= rule.removeAt) {
    Aborted = true;
    NoteEnd("inactivity");
  }
}

bool Door::WaitEnded(const DoorWait& wait) {
  return (wait.endsOnAbort && Aborted) || (wait.endsOnChat && ChatRequested) ||
         (wait.dueMs >= 0 && platform_.clock.SteadyMs() >= wait.dueMs);
}

const char* Door::ReadyFor(const DoorWait& wait) {
  if (WaitEnded(wait)) return "an end of the wait";
  if (wait.takesKeyboard && LocalKeyPressed()) return "a key";
  if (wait.takesLine && !Local && LineKeyWaiting()) return "a byte from the line";
  return nullptr;
}

void Door::BlockFor(const DoorWait& wait) {
  platform::IdleWait idle;
  idle.name = wait.name;
  if (wait.takesKeyboard) idle.endsOn |= platform::wait_end::kKeyboard;
  if (wait.takesLine && !Local) idle.endsOn |= platform::wait_end::kLine;
  if (wait.endsOnAbort) idle.endsOn |= platform::wait_end::kAbort;
  if (wait.endsOnChat) idle.endsOn |= platform::wait_end::kChat;
  const platform::DateTime t = platform_.clock.Now();
  const int64_t now = platform_.clock.SteadyMs();
  idle.minuteMs = now + 60000 - (t.second * 1000 + t.hundredths * 10) + kMinuteMarginMs;
  idle.dueMs = wait.dueMs;
  platform_.idle.Block(idle);
}

bool Door::Await(const DoorWait& wait) {
  InactivityWatch own;
  InactivityWatch& watch = wait.watch != nullptr ? *wait.watch : own;
  if (watch.last.empty()) watch.last = TimeOfDayText();
  for (;;) {
    if (!Online() || WaitEnded(wait)) return false;
    if (wait.checksTime && wait.timeFirst) CheckTime();
    if (wait.inactivity != nullptr) InactivityStep(watch, *wait.inactivity);
    const DoorWait::Pass pass = wait.look ? wait.look() : DoorWait::Pass::kNothing;
    const bool lost = CarrierLost();
    if (lost && wait.abortsOnHangup) Aborted = true;
    if (wait.checksTime && !wait.timeFirst) CheckTime();
    if (pass == DoorWait::Pass::kDone) return true;
    if (pass == DoorWait::Pass::kNothing && !lost && ReadyFor(wait) == nullptr) BlockFor(wait);
  }
}

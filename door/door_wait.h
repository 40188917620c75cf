#pragma once
// One wait of the door or the game, as the door's waiting loop (Door::Await) runs it: what it
// takes, what ends it and the call's checks it makes. Every pass of the loop ends the wait when
// the call is over (the carrier gone; Door.Aborted, when that ends it) or the sysop asked for
// the chat (when that ends it), keeps the inactivity rule, runs the wait's own look at the keys,
// sees the carrier and the time limit, and only then, when that look took nothing and nothing
// the wait takes is there already, blocks in the platform's idle step until the earliest thing
// due: the wait's due time or the next clock minute.
#include <cstdint>
#include <functional>
#include <string>

// The state of one wait's inactivity rule: the last clock text seen and how often it changed.
struct InactivityWatch {
  std::string last;
  int16_t count = 0;
};

// The inactivity rule of one wait: it counts changes of the clock's minute text from the
// wait's start; from the `warnFrom`th on the caller is warned, at the `removeAt`th put out.
struct InactivityRule {
  int warnFrom = 3;
  int removeAt = 4;
  std::function<void()> onMinute;  // at every change, before the warning
  std::function<void()> warn;
  // Who is put out at the `removeAt`th change, when not this door's caller (Door.Aborted).
  std::function<void()> remove;
};

struct DoorWait {
  enum class Pass { kNothing, kTook, kDone };

  const char* name = "a wait";
  // One look at what the wait takes: kDone ends the wait, kTook runs the next pass at once.
  std::function<Pass()> look;
  bool takesKeyboard = true;   // the local keyboard's keys
  bool takesLine = true;       // the caller's line (never in local mode)
  bool endsOnAbort = true;     // Door.Aborted ends the wait
  bool endsOnChat = true;      // a chat request ends it
  bool abortsOnHangup = true;  // a lost carrier sets Door.Aborted
  bool checksTime = true;      // the time limit is checked every pass
  bool timeFirst = false;      // ... before the look instead of after it
  int64_t dueMs = -1;          // on the clock's steady count the wait ends then; -1 for never
  const InactivityRule* inactivity = nullptr;
  // The rule's count, when the wait shares it with another (a key sequence inside a prompt's
  // wait); otherwise the wait counts from its own start.
  InactivityWatch* watch = nullptr;
};

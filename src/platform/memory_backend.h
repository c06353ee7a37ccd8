// The memory backend for tests: the screen buffer is read directly, keys come
// from a script (each optionally due at a given clock time), and a virtual
// clock advances by the delays the program asks for and while it polls an
// empty queue. A test therefore fixes the clock and repeats exactly.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/console.h"

namespace murlo {

// Thrown when the program waits for a key that the script does not hold.
struct ScriptEnded {};

class MemoryBackend : public ConsoleBackend {
 public:
  // Milliseconds the clock advances for each poll of an empty key queue.
  static constexpr int64_t kPollStepMs = 10;

  MemoryBackend();

  // Virtual clock, in milliseconds since 1970-01-01 00:00 of the virtual calendar.
  static int64_t ClockAt(int year, int month, int day, int hour, int minute, int second);
  void SetClock(int64_t elapsedMs) { now_ = elapsedMs; }
  void SetTimeOfDay(int hour, int minute, int second);  // same day as now
  int64_t now() const { return now_; }

  // Script. Keys queued after At() become available when the clock reaches it.
  void At(int64_t elapsedMs) { due_ = elapsedMs; }
  void AtTimeOfDay(int hour, int minute, int second);  // on the current day
  void Key(uint8_t byte);
  void Type(std::string_view text);   // one key per byte
  void Extended(uint8_t scanCode);    // 0, then the scan code
  void Alt(char letter);              // 0, then the letter's scan code
  // Runs `action` when the program reaches this point of the script (a test
  // changes files in the middle of a run this way).
  void Call(std::function<void()> action);
  bool ScriptEmpty() const { return keys_.empty(); }
  // How long polling an empty queue may go on before the script counts as ended.
  void SetIdleLimit(int64_t milliseconds) { idleLimitMs_ = milliseconds; }

  int64_t totalDelayMs() const { return totalDelayMs_; }
  int presentCount() const { return presentCount_; }

  void Present(ScreenBuffer& screen) override;
  bool KeyWaiting() override;
  uint8_t ReadKeyByte() override;
  void Delay(int milliseconds) override;
  ClockReading ReadClock() override;

 private:
  struct ScriptedKey {
    uint8_t byte;
    int64_t due;
    std::function<void()> action;  // set for a scripted action instead of a key
  };
  void RunDueActions();
  std::deque<ScriptedKey> keys_;
  int64_t now_;
  int64_t due_ = 0;
  int64_t idleLimitMs_ = 3'600'000;
  int64_t idleSince_ = -1;
  int64_t totalDelayMs_ = 0;
  int presentCount_ = 0;
};

}  // namespace murlo

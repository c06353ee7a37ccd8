// The console backend of the tool's conversations: no delays (a reply is
// typed at once whatever the typing delay), a clock the tool sets for each
// line, a key always at hand for a reply that waits for one, and a record of
// every byte the engine writes to the console, which is exactly what the
// program types.
#pragma once

#include <string>
#include <string_view>

#include "platform/memory_backend.h"

namespace murlo::tools {

// What a wait for a key ("~~W") looks like in the record.
constexpr std::string_view kWaitMark = "[wait for a key]";

class ToolBackend : public MemoryBackend {
 public:
  void Delay(int /*milliseconds*/) override {}
  bool KeyWaiting() override { return true; }
  // The wait of a reply ends at once with Enter; the record shows where it was.
  uint8_t ReadKeyByte() override {
    typed_.append(kWaitMark);
    return 13;
  }
  void Written(std::string_view bytes) override { typed_.append(bytes); }

  const std::string& typed() const { return typed_; }
  void ClearTyped() { typed_.clear(); }

 private:
  std::string typed_;
};

// The virtual clock's milliseconds for a wall-clock time (MemoryBackend's scale).
std::int64_t ClockMilliseconds(int year, int month, int day, int hour, int minute, int second);
// The local time now on that scale.
std::int64_t LocalNowMilliseconds();

}  // namespace murlo::tools

// The tool's console backend (see tool_backend.h).
#include "tool_backend.h"

#include <chrono>
#include <ctime>

namespace murlo::tools {

// Puts wall-clock times on the virtual clock's scale. LocalNowMilliseconds splits the system time
// into local calendar fields and sends them through ClockMilliseconds, so the present and a given
// start time share one scale.
std::int64_t ClockMilliseconds(int year, int month, int day, int hour, int minute, int second) {
  return MemoryBackend::ClockAt(year, month, day, hour, minute, second);
}

std::int64_t LocalNowMilliseconds() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // tm counts years from 1900 and months from 0; the fraction goes back on because tm ends at
  // whole seconds.
  return ClockMilliseconds(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec) +
         milliseconds;
}

}  // namespace murlo::tools

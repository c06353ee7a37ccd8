// Scripted keys and a virtual clock (see memory_backend.h).
#include "platform/memory_backend.h"

namespace murlo {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, which puts a leap day at
  // the year's end, where it shifts no later month.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 22 December has m = 9,
  // so 275 + 21 = day 296.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int* year, int* month, int* day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365; the last term keeps day 146096, the end of an
  // era, in year 399 instead of 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  *day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  *month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  *year = static_cast<int>(yearOfEra + era * 400 + (*month <= 2));
}

}  // namespace

// Keys queued before any At() are due at the starting time, so they are ready at once unless the
// clock is set back.
MemoryBackend::MemoryBackend() : now_(ClockAt(2026, 12, 22, 10, 0, 0)) { due_ = now_; }

int64_t MemoryBackend::ClockAt(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * kMsPerDay +
         ((hour * 60 + minute) * 60 + second) * int64_t{1000};
}

void MemoryBackend::SetTimeOfDay(int hour, int minute, int second) {
  now_ = (now_ / kMsPerDay) * kMsPerDay + ((hour * 60 + minute) * 60 + second) * int64_t{1000};
}

void MemoryBackend::AtTimeOfDay(int hour, int minute, int second) {
  // A time already past today is due at once, not tomorrow.
  due_ = (now_ / kMsPerDay) * kMsPerDay + ((hour * 60 + minute) * 60 + second) * int64_t{1000};
}

void MemoryBackend::Key(uint8_t byte) { keys_.push_back(ScriptedKey{byte, due_, nullptr}); }

void MemoryBackend::Call(std::function<void()> action) {
  keys_.push_back(ScriptedKey{0, due_, std::move(action)});
}

void MemoryBackend::RunDueActions() {
  // Strictly in script order: a due action behind an unread key waits until that key is taken.
  while (!keys_.empty() && keys_.front().action && keys_.front().due <= now_) {
    // Moved out and popped before it runs, so the action may itself add to the script.
    std::function<void()> action = std::move(keys_.front().action);
    keys_.pop_front();
    action();
  }
}

void MemoryBackend::Type(std::string_view text) {
  for (char c : text) Key(static_cast<uint8_t>(c));
}

void MemoryBackend::Extended(uint8_t scanCode) {
  Key(0);
  Key(scanCode);
}

void MemoryBackend::Alt(char letter) { Extended(scan::AltLetter(letter)); }

void MemoryBackend::Present(ScreenBuffer& screen) {
  ++presentCount_;
  screen.MarkPresented();
}

bool MemoryBackend::KeyWaiting() {
  RunDueActions();
  if (!keys_.empty() && keys_.front().due <= now_) {
    idleSince_ = -1;
    return true;
  }
  if (idleSince_ < 0) idleSince_ = now_;
  // Only an empty script can end here; a key due far ahead just lets polling advance the clock 10
  // ms at a time.
  if (keys_.empty() && now_ - idleSince_ > idleLimitMs_) throw ScriptEnded{};
  now_ += kPollStepMs;
  return false;
}

uint8_t MemoryBackend::ReadKeyByte() {
  RunDueActions();
  // A blocking read has no polls to advance the clock, so it jumps to the action's due time, which
  // is still ahead after the call above.
  if (!keys_.empty() && keys_.front().action) now_ = keys_.front().due;
  RunDueActions();
  if (keys_.empty()) throw ScriptEnded{};
  ScriptedKey key = keys_.front();
  keys_.pop_front();
  if (key.due > now_) now_ = key.due;
  idleSince_ = -1;
  return key.byte;
}

void MemoryBackend::Delay(int milliseconds) {
  if (milliseconds <= 0) return;
  now_ += milliseconds;
  totalDelayMs_ += milliseconds;
}

ClockReading MemoryBackend::ReadClock() {
  ClockReading reading{};
  // Rounds down before 1970 too: -1 ms is day -1 with 86,399,999 ms of the day gone.
  int64_t days = now_ >= 0 ? now_ / kMsPerDay : (now_ - kMsPerDay + 1) / kMsPerDay;
  int64_t msOfDay = now_ - days * kMsPerDay;
  CivilFromDays(days, &reading.year, &reading.month, &reading.day);
  // Sunday is 0, so day 0 gives 11 % 7 = 4; adding 11 also keeps negative remainders from going
  // below 0.
  reading.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  reading.hour = static_cast<int>(msOfDay / 3'600'000);
  reading.minute = static_cast<int>(msOfDay / 60'000 % 60);
  reading.second = static_cast<int>(msOfDay / 1000 % 60);
  reading.hundredths = static_cast<int>(msOfDay / 10 % 100);
  reading.elapsedMs = now_;
  return reading;
}

}  // namespace murlo

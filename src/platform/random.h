// The pseudo-random generator: seeded from the time of day, a uniform whole
// number in 0 ... n - 1. Its state lives in ChatState, so a test that fixes
// the clock repeats every pick.
#pragma once

#include <cstdint>

namespace murlo {

class RandomGenerator {
 public:
  void Seed(uint32_t seed);
  // Uniform in 0 ... n - 1; 0 when n is 0 or less.
  int Next(int n);

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

struct ClockReading;
// The seed the system takes from a clock reading: the time of day in hundredths.
uint32_t SeedFromTimeOfDay(const ClockReading& reading);

}  // namespace murlo

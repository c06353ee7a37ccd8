// A small PCG generator: fast, well distributed, and fully determined by its
// seed, so a fixed clock makes every pick repeatable.
#include "platform/random.h"

#include "platform/console.h"

namespace murlo {

void RandomGenerator::Seed(uint32_t seed) {
  state_ = 0;
  Next(1);
  state_ += seed;
  Next(1);
}

int RandomGenerator::Next(int n) {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rotation = static_cast<uint32_t>(old >> 59u);
  uint32_t value = (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
  if (n <= 0) return 0;
  // Multiply-shift keeps the range uniform enough for n far below 2^32.
  return static_cast<int>((static_cast<uint64_t>(value) * static_cast<uint64_t>(n)) >> 32);
}

uint32_t SeedFromTimeOfDay(const ClockReading& reading) {
  return static_cast<uint32_t>(((reading.hour * 60 + reading.minute) * 60 + reading.second) * 100 +
                               reading.hundredths);
}

}  // namespace murlo

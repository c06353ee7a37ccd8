// The person's line as the matchers read it, prepared once for each answered
// line: topic detection, the reply files' indexes and the reply matcher of
// every file the line searches all read the same preparation.
#pragma once

#include <cstdint>

#include "chat_state.h"

namespace murlo {

// What a pattern byte is to the plain prefix: a character the line lacks, one
// it holds, "_" or "@" (passed over), or what ends the prefix (NUL, "#", "*", "^").
enum : uint8_t { kPrefixAbsent, kPrefixPresent, kPrefixPassed, kPrefixEnd };

// The line as typed (captures copy from it), its upper-cased copy with a NUL
// at `length`, which upper-cased bytes it holds, what each pattern byte is to
// the quick refusal (kPrefix* above), and a filter of the pairs of adjacent
// upper-cased bytes it holds (a pair whose bit is clear is not in the line).
struct MatchLine {
  const char* cells;
  char upper[kInputCells];
  int length;  // at most kInputCells - 1
  uint64_t present[4];
  uint8_t prefixClass[256];  // a letter is present when the line holds its upper case
  uint64_t pairs[64];

  bool Holds(unsigned char c) const { return (present[c >> 6] >> (c & 63)) & 1; }
  static unsigned PairBit(unsigned char first, unsigned char second) {
    return (first * 67u + second) & 4095u;
  }
  bool MayHoldPair(unsigned char first, unsigned char second) const {
    const unsigned bit = PairBit(first, second);
    return (pairs[bit >> 6] >> (bit & 63)) & 1;
  }
};

// Prepares inputLine (up to its first NUL, at most kInputCells - 1 characters).
void PrepareMatchLine(const ChatState& state, MatchLine& line);

}  // namespace murlo

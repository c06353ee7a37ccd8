// Preparing the person's line for the matchers: one pass over its bytes.
#include "conversation/match_line.h"

#include <cstring>

namespace murlo {

void PrepareMatchLine(const ChatState& state, MatchLine& line) {
  // Points into inputLine rather than copying it, so a later change there would disagree with the
  // upper-cased copy and the filters.
  line.cells = state.inputLine.cells;
  for (uint64_t& word : line.present) word = 0;
  for (uint64_t& word : line.pairs) word = 0;
  std::memset(line.prefixClass, kPrefixAbsent, sizeof line.prefixClass);
  int length = 0;
  unsigned previous = 0;
  for (; length < kInputCells - 1; ++length) {
    const char raw = state.inputLine.cells[length];
    if (raw == '\0') break;
    const unsigned char c = static_cast<unsigned char>(UpperCase(raw));
    line.upper[length] = static_cast<char>(c);
    line.present[c >> 6] |= uint64_t{1} << (c & 63);
    line.prefixClass[c] = kPrefixPresent;
    // Pattern bytes can then be looked up without folding their case: an "A" in the line marks
    // both 65 and 97.
    if (c >= 'A' && c <= 'Z') line.prefixClass[c + 32] = kPrefixPresent;
    if (length > 0) {
      // For "HI", 72 * 67 + 73 = 4897, which masks to 801: word 12, bit 33.
      const unsigned bit = MatchLine::PairBit(static_cast<unsigned char>(previous), c);
      line.pairs[bit >> 6] |= uint64_t{1} << (bit & 63);
    }
    previous = c;
  }
  line.length = length;
  line.upper[length] = '\0';
  // Must follow the loop, which marks a typed "_" or "*" as merely present.
  for (unsigned char c : {'_', '@'}) line.prefixClass[c] = kPrefixPassed;
  for (unsigned char c : {'\0', '#', '*', '^'}) line.prefixClass[c] = kPrefixEnd;
}

}  // namespace murlo

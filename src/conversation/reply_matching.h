// Reply-file matching: the first block of a reply file whose pattern matches
// the person's line answers it; patterns capture words and phrases of the
// line into the capture slots on the way.
#pragma once

#include <cstdint>

#include "chat_state.h"

namespace murlo {

// The person's line as the matcher reads it, prepared once per search: the
// line as typed (captures copy from it), its upper-cased copy with a NUL at
// `length`, which upper-cased bytes it holds, what each pattern byte is to
// the quick refusal (kPrefix* below), and a filter of the pairs of adjacent
// upper-cased bytes it holds (a pair whose bit is clear is not in the line).
struct MatchLine {
  const char* cells;
  char upper[kInputCells];
  int length;  // at most kInputCells - 1
  uint64_t present[4];
  uint8_t prefixClass[256];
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

// What a pattern byte is to the plain prefix: a character the line lacks, one
// it holds, "_" or "@" (passed over), or what ends the prefix (NUL, "#", "*", "^").
enum : uint8_t { kPrefixAbsent, kPrefixPresent, kPrefixPassed, kPrefixEnd };

// Whether a pattern byte ends the plain run of a pattern: the ordinary
// characters at its start (after a leading "_"), which must occur in the
// line as they stand, upper-cased, before the pattern can match or capture.
constexpr bool EndsPlainRun(char c) {
  return c == '\0' || c == '_' || c == '@' || c == '#' || c == '*' || c == '^';
}

// Prepares inputLine (up to its first NUL, at most kInputCells - 1 characters).
void PrepareMatchLine(const ChatState& state, MatchLine& line);
// The same in two steps: the line and its upper case (what the index of a
// reply file looks up), then the rest (what the matcher needs besides).
void PrepareUpperLine(const ChatState& state, MatchLine& line);
void CompleteMatchLine(MatchLine& line);

// Tests patternLine against inputLine, starting at pattern position
// `startPosition` (which is also the restart position when it is above 0, as
// after a continuation check). Writes the capture slots.
bool MatchReplyPattern(ChatState& state, int startPosition);
// The same against a prepared line.
bool MatchReplyPattern(ChatState& state, const MatchLine& line, int startPosition);
// The same without the quick refusal of a pattern whose plain prefix needs a
// character the line lacks; the results and captures of the two never differ
// (the fuzz target checks it).
bool ScanReplyPattern(ChatState& state, const MatchLine& line, int startPosition);

// Whether patternLine is a continuation pattern that fits barText: the
// pattern position the matcher starts at when it does, -1 when it does not
// (not a continuation pattern, another bar text, or an empty one).
int ContinuationStart(const ChatState& state);

// Searches languageDirectory + replyFileName + "." + activeLanguageCode +
// lineKind; has the first matching block's reply lines typed and sets
// replyFound when a reply was typed. A file that cannot be opened ends the
// search at once with replyFound clear.
void SearchReplyFile(ChatState& state);

}  // namespace murlo

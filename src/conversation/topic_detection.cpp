// Topic detection: the first row of the topic table whose keyword pattern
// occurs in the person's line becomes the current topic.
//
// A keyword pattern is a run of characters that must occur in the line, one
// after another: letters compare without case (a-z folded to A-Z, nothing
// else folded); "_" is a word boundary that matches a blank or "." away from
// the start of the line, or a typed "_". Every other character, "#", "*",
// "@", "^" and "\" included, matches itself. A pattern ends at its first NUL
// or after its 79th cell; nothing beyond the row is read, and matching never
// changes a pattern. Nothing is kept between calls.
#include "conversation/topic_detection.h"

#include <cstdint>

#include "chat_state.h"
#include "conversation/pack_trace.h"

namespace murlo {

namespace {

// Which upper-cased bytes the line holds: a pattern needing a byte the line
// lacks cannot occur in it, which settles most rows without a scan.
struct ByteSet {
  uint64_t words[4] = {};
  void Add(unsigned char c) { words[c >> 6] |= uint64_t{1} << (c & 63); }
  bool Has(unsigned char c) const { return (words[c >> 6] >> (c & 63)) & 1; }
};

// The scan with its restarts. `line` is NUL-terminated; letters are folded on
// both sides at every comparison, so `line` may be in any case.
bool MatchTopic(const char (&pattern)[kPatternCells], const char* line) {
  const int length = static_cast<int>(TextLength(pattern));
  if (length == 0 || line[0] == '\0') return false;
  const bool leadingBoundary = pattern[0] == '_';
  int k = 0;
  int j = 0;
  int s = 0;
  bool partial = false;
  for (;;) {
    char c = k < length ? pattern[k] : '\0';
    if (c == '_' && j > 0 && (line[j] == ' ' || line[j] == '.')) c = line[j];
    if (UpperCase(c) == UpperCase(line[j])) {
      ++k;
      if (!partial) {
        partial = true;
        s = j;
      }
      if (k >= length) return true;
    } else if (partial) {
      // Try again one position after the one where this attempt began. Only
      // an attempt that began at the very start passes the "_" over again.
      partial = false;
      j = s;
      k = (s == 0 && leadingBoundary) ? 1 : 0;
    }
    ++j;
    // A leading "_" is passed over at the start of the line, unless it has
    // just matched a typed underscore there.
    if (k == 0 && j == 1 && leadingBoundary) {
      k = 1;
      j = 0;
    }
    if (line[j] == '\0') return false;
  }
}

// False when the pattern needs a byte (other than "_") that the line lacks;
// such a pattern cannot match, since every other character must be compared
// equal to a character of the line.
bool MayOccur(const char (&pattern)[kPatternCells], const ByteSet& lineBytes) {
  for (int k = 0; k < kPatternCells && pattern[k] != '\0'; ++k) {
    const char c = pattern[k];
    if (c != '_' && !lineBytes.Has(static_cast<unsigned char>(UpperCase(c)))) return false;
  }
  return true;
}

}  // namespace

bool TopicPatternMatches(const char (&pattern)[kPatternCells], const char* line) {
  return MatchTopic(pattern, line);
}

void DetectTopic(ChatState& state) {
  const LanguagePack& pack = state.languagePack;
  int last = pack.lastTopic;
  if (last > kTopicRows - 1) last = kTopicRows - 1;
  if (last < 0) {
    if (state.trace) state.trace->TopicDetected(-1);
    return;
  }

  // The line upper-cased once, NUL-terminated even when it fills its cells.
  char line[kInputCells + 1];
  ByteSet lineBytes;
  const std::size_t length = TextLength(state.inputLine.cells);
  for (std::size_t i = 0; i < length; ++i) {
    line[i] = UpperCase(state.inputLine.cells[i]);
    lineBytes.Add(static_cast<unsigned char>(line[i]));
  }
  line[length] = '\0';

  for (int t = 0; t <= last; ++t) {
    const char(&pattern)[kPatternCells] = pack.topics[t].pattern;
    if (!MayOccur(pattern, lineBytes)) continue;
    if (MatchTopic(pattern, line)) {
      state.currentTopic = static_cast<int16_t>(t);
      if (state.trace) state.trace->TopicDetected(t);
      return;
    }
  }
  if (state.trace) state.trace->TopicDetected(-1);
}

}  // namespace murlo

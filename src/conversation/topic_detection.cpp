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

#include "chat_state.h"
#include "conversation/match_line.h"
#include "conversation/pack_trace.h"

namespace murlo {

namespace {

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

// False when the pattern cannot occur in the line: a character of it (other
// than "_") that the line lacks, or two neighbours of it (neither a "_")
// that are no neighbours in the line. Every other character is compared
// equal to one of the line, and neighbours to neighbours: an attempt that
// gets past a character goes on at the next position of the line.
bool MayOccur(const char (&pattern)[kPatternCells], const MatchLine& line) {
  unsigned char previous = 0;
  bool afterCharacter = false;
  for (int k = 0; k < kPatternCells && pattern[k] != '\0'; ++k) {
    const unsigned char c = static_cast<unsigned char>(UpperCase(pattern[k]));
    if (c == '_') {
      afterCharacter = false;
      continue;
    }
    if (!line.Holds(c)) return false;
    if (afterCharacter && !line.MayHoldPair(previous, c)) return false;
    previous = c;
    afterCharacter = true;
  }
  return true;
}

}  // namespace

bool TopicPatternMatches(const char (&pattern)[kPatternCells], const char* line) {
  return MatchTopic(pattern, line);
}

void DetectTopic(ChatState& state) {
  MatchLine line;
  PrepareMatchLine(state, line);
  DetectTopic(state, line);
}

void DetectTopic(ChatState& state, const MatchLine& line) {
  const LanguagePack& pack = state.languagePack;
  int last = pack.lastTopic;
  if (last > kTopicRows - 1) last = kTopicRows - 1;
  if (last < 0) {
    if (state.trace) state.trace->TopicDetected(-1);
    return;
  }

  // A line that fills its cells (no answered line does) is longer than the
  // prepared one: its rows are tested on the whole of it, unfiltered.
  const std::size_t length = TextLength(state.inputLine.cells);
  const bool whole = length <= static_cast<std::size_t>(line.length);
  char longLine[kInputCells + 1];
  if (!whole) {
    for (std::size_t i = 0; i < length; ++i) longLine[i] = UpperCase(state.inputLine.cells[i]);
    longLine[length] = '\0';
  }

  for (int t = 0; t <= last; ++t) {
    const char(&pattern)[kPatternCells] = pack.topics[t].pattern;
    if (whole ? MayOccur(pattern, line) && MatchTopic(pattern, line.upper)
              : MatchTopic(pattern, longLine)) {
      state.currentTopic = static_cast<int16_t>(t);
      if (state.trace) state.trace->TopicDetected(t);
      return;
    }
  }
  if (state.trace) state.trace->TopicDetected(-1);
}

}  // namespace murlo

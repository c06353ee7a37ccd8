// The reply pattern language, and the search of one reply file for an answer.
//
// A reply pattern is searched for in the person's line from left to right:
// ordinary characters match themselves (letters without case), "_" is a word
// boundary, "#d" captures a word into numbered[d], "*" captures the rest of
// the sentence into starPhrase, "@" makes the part after it be searched again
// from the start of the line, "^" begins an alternative, and a leading "\"
// marks a continuation pattern for bar mode. The matcher works on patternLine
// and the prepared line with a handful of positions and never changes the
// pattern; captures are written as they are met, also when the pattern fails
// in the end, and nothing resets them.
//
// Invariants: the line position never passes the line's NUL; pattern
// positions past the pattern's end read as NUL; captures stop at their cells.
#include "conversation/reply_matching.h"

#include <cstring>  // also memmem, a GNU extension of <string.h>

#include "conversation/reply_file_reading.h"
#include "conversation/reply_template.h"
#include "language/language_pack.h"

namespace murlo {

namespace {

constexpr int kLineCharacters = kInputCells - 1;
constexpr int kPatternCharacters = static_cast<int>(sizeof(ChatState::patternLine)) - 1;

// The pattern being tested: its cells up to the first NUL, NUL beyond.
struct Pattern {
  const char* cells;
  int length;
  char operator[](int k) const { return k < length ? cells[k] : '\0'; }
};

bool EndsWord(char c) {
  return c == ' ' || c == '\0' || c == '.' || c == '?' || c == '!';
}
bool EndsSentence(char c) {
  return c == '\0' || c == '.' || c == '?' || c == '!';
}

// Copies the word at j into `slot` (cut at its cells) and returns the
// position after it. At the line's NUL the slot becomes empty and j stays.
template <std::size_t N>
int CaptureWord(char (&slot)[N], const MatchLine& line, int j) {
  if (j >= line.length) {
    slot[0] = '\0';
    return j;
  }
  std::size_t count = 0;
  do {
    if (count < N) slot[count++] = line.cells[j];
    ++j;
  } while (j < line.length && !EndsWord(line.cells[j]));
  if (count < N) slot[count] = '\0';
  return j;
}

// Copies the phrase at j (blanks included) into starPhrase and returns where
// the scan goes on: the last blank the phrase held after its first
// character, so that a pattern part after the "*" can still match the last
// word; else the position after the phrase.
int CapturePhrase(char (&slot)[sizeof(CaptureSlots::starPhrase)], const MatchLine& line, int j) {
  if (j >= line.length) {
    slot[0] = '\0';
    return j;
  }
  std::size_t count = 0;
  int lastBlank = -1;
  do {
    if (count < sizeof slot) slot[count++] = line.cells[j];
    ++j;
    if (j < line.length && line.cells[j] == ' ') lastBlank = j;
  } while (j < line.length && !EndsSentence(line.cells[j]));
  if (count < sizeof slot) slot[count] = '\0';
  return lastBlank >= 0 ? lastBlank : j;
}

// False when the pattern cannot get past its plain prefix, the part from
// `start` up to its first capture or alternative. Two exact tests:
// - every character of the prefix other than "_" and "@" must be compared
//   equal to a character of the line, so the line must hold it;
// - until the prefix's plain run (its leading run of ordinary characters
//   after a first "_", up to the next "_" or "@" too) has matched whole, the
//   scan is a plain search for that run: each attempt compares it from its
//   first character (a leading "_" passed over at the line's start, else
//   compared with the character before) and a failed one starts again one
//   line position further on. So the run must occur in the upper-cased line,
//   and with it every pair of neighbours in the run (the line's pair filter
//   settles most runs before a search for the whole).
// No capture comes before the prefix has matched: a refused test would have
// left nothing behind.
bool MayMatch(const char (&pattern)[sizeof(ChatState::patternLine)], int start,
              const MatchLine& line) {
  char run[sizeof pattern];
  std::size_t runLength = 0;
  bool inRun = true;
  for (int k = start; k < static_cast<int>(sizeof pattern); ++k) {
    const char c = pattern[k];
    const uint8_t kind = line.prefixClass[static_cast<unsigned char>(c)];
    if (kind == kPrefixPresent) {
      if (inRun) {
        const char upper = UpperCase(c);
        if (runLength > 0 && !line.MayHoldPair(static_cast<unsigned char>(run[runLength - 1]),
                                               static_cast<unsigned char>(upper))) {
          return false;  // two neighbours of the run that are not neighbours in the line
        }
        run[runLength++] = upper;
      }
    } else if (kind == kPrefixAbsent) {
      return false;
    } else if (kind == kPrefixPassed) {
      if (k > start || c != '_') inRun = false;  // a leading "_" is no part of the run
    } else {
      break;
    }
  }
  if (runLength < 2) return true;  // a single character: the first test settled it
  return ::memmem(line.upper, static_cast<std::size_t>(line.length), run, runLength) != nullptr;
}

// Once an alternative has been found, the rest of the scan can only add
// captures; in some patterns it would return to the same "^" for ever. The
// scan's course depends only on these positions and flags, so a state met
// twice at such a return means a cycle: the test ends there.
class CycleGuard {
 public:
  // True when (k, partial, s) was seen before at this restart position.
  bool SeenBefore(int k, bool partial, int s, int restart) {
    if (!used_ || restart != restart_) {
      for (uint64_t& word : seen_) word = 0;
      used_ = true;
      restart_ = restart;
    }
    const int index = k * (kLineCharacters + 2) + (partial ? s + 1 : 0);
    const uint64_t bit = uint64_t{1} << (index & 63);
    if (seen_[index >> 6] & bit) return true;
    seen_[index >> 6] |= bit;
    return false;
  }

 private:
  static constexpr int kStates = (kPatternCharacters + 2) * (kLineCharacters + 2);
  uint64_t seen_[(kStates + 63) / 64];
  bool used_ = false;
  int restart_ = 0;
};

}  // namespace

bool MatchReplyPattern(ChatState& state, int startPosition) {
  MatchLine line;
  PrepareMatchLine(state, line);
  return MatchReplyPattern(state, line, startPosition);
}

bool MatchReplyPattern(ChatState& state, const MatchLine& line, int startPosition) {
  const int start = startPosition > 0 ? startPosition : 0;
  // A continuation check may pass a NUL in the pattern line (a NUL byte of
  // the file as the separator): the pattern has ended before `start`, and
  // the cells after it are no part of it.
  if (start > 0 && static_cast<int>(TextLength(state.patternLine)) < start) {
    return ScanReplyPattern(state, line, startPosition);
  }
  if (!MayMatch(state.patternLine, start, line)) return false;
  return ScanReplyPattern(state, line, startPosition);
}

bool ScanReplyPattern(ChatState& state, const MatchLine& line, int startPosition) {
  const Pattern pattern{state.patternLine, static_cast<int>(TextLength(state.patternLine))};
  const int start = startPosition > 0 ? startPosition : 0;
  CaptureSlots& captures = state.captureSlots;
  const char* upper = line.upper;  // NUL at line.length
  const int last = pattern.length - 1;
  int k = start;
  int j = 0;
  int s = 0;
  int restart = start > 0 ? start : -1;
  bool partial = false;
  bool matched = false;
  bool alternativeFound = false;
  bool alternativesOn = false;
  CycleGuard cycleGuard;

  for (;;) {
    // 1. "#d": one word into numbered[d]; a capture ending the pattern
    // during a match completes it.
    if (pattern[k] == '#') {
      ++k;
      const char digit = pattern[k];
      const int slot = (digit >= '0' && digit <= '9') ? digit - '0' : 0;
      j = CaptureWord(captures.numbered[slot], line, j);
      ++k;
      if (pattern[k] == '\0' && partial) matched = true;
    }
    // 2. "*": the rest of the sentence into starPhrase.
    if (pattern[k] == '*') {
      j = CapturePhrase(captures.starPhrase, line, j);
      ++k;
      if (pattern[k] == '\0' && partial) matched = true;
    }
    // 3. "@" after a matched part: the next part is searched from the start.
    if (pattern[k] == '@' && partial) {
      ++k;
      restart = k;
      j = 0;
      partial = false;
      alternativesOn = false;
    }
    // 4. "^": an alternative that was under way when it ended counts as found.
    if (pattern[k] == '^' && !alternativeFound) {
      if (partial && alternativesOn) alternativeFound = true;
      ++k;
      restart = k;
      j = 0;
      partial = false;
      alternativesOn = true;
    }
    // 5. "_": passed over at the start of the line, else a boundary.
    char c = pattern[k];
    if (c == '_') {
      if (j == 0) {
        ++k;
        c = pattern[k];
      } else {
        const char here = upper[j];
        c = (here == ' ' || here == '.' || here == '\0') ? here : ' ';
      }
    }
    // 6. Compare; a failed attempt starts again one position further on.
    if (UpperCase(c) == upper[j]) {
      if (k >= last) {
        matched = true;
        alternativeFound = true;
      }
      ++k;
      if (!partial) {
        partial = true;
        s = j;
      }
    } else if (partial) {
      partial = false;
      j = s;
      if (restart >= 0) {
        k = restart;
      } else {
        k = (s == 0 && pattern[0] == '_') ? 1 : 0;
      }
    }
    // 7.
    if (upper[j] != '\0') ++j;
    // 8. At the end of the line an alternative gives way to the next one.
    if (alternativesOn && upper[j] == '\0') {
      if (pattern[k] != '\0') {
        ++k;
        while (pattern[k] != '\0' && pattern[k] != '^') ++k;
      }
      if (pattern[k] == '^') {
        j = 0;
        if (alternativeFound && cycleGuard.SeenBefore(k, partial, s, restart)) break;
      }
    }
    // 9.
    if (upper[j] == '\0' || matched) break;
  }
  return matched || alternativeFound;
}

int ContinuationStart(const ChatState& state) {
  const char* pattern = state.patternLine;
  const char* bar = state.captureSlots.barText;
  if (pattern[0] != '\\') return -1;
  // An empty bar text (the bar code ended its reply) names nothing to continue.
  if (bar[1] == '|') return -1;
  int m = 1;
  do {
    if (UpperCase(pattern[m]) != UpperCase(bar[m])) return -1;
    ++m;
  } while (m <= 78 && bar[m] != '|');
  if (bar[m] != '|') return -1;  // no closing bar: not a bar text
  return m + 1;                  // pattern[m] is the separator, never compared
}

void SearchReplyFile(ChatState& state) {
  MatchLine line;
  PrepareMatchLine(state, line);
  SearchReplyFile(state, line);
}

void SearchReplyFile(ChatState& state, const MatchLine& line) {
  char baseName[sizeof state.replyFileName + 1];
  AssignText(baseName, TextView(state.replyFileName));
  baseName[sizeof baseName - 1] = '\0';
  if (!IsSafeBaseName(baseName)) return;

  char path[kPathCells];
  PackFilePath(state, baseName, state.lineKind, path, sizeof path);

  // A file that cannot be opened has no block to offer.
  const int offered = ReadReplyFile(state, path, line);
  if (offered <= 0) return;
  TypeReply(state, static_cast<int16_t>(offered));
  state.replyFound = true;
}

}  // namespace murlo

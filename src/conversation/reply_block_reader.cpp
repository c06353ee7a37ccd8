// The reply file format. Blocks follow one another directly: a pattern line
// (at most 79 characters), reply lines (at most 78), and an end line that is
// exactly "---". A blank line where a pattern line belongs is an empty
// pattern, so it swallows the block after it.
//
// The file is read once, front to back, through the shared handle's fixed
// buffer. Blocks that do not match are skipped without being stored, by one
// search for their end line; only patternLine and the rows of the block found
// are written, and each stops at its cells (the rest of a longer line is
// skipped). A pattern line that the end of the file cuts off ends the search
// untested. Over an index, the reader jumps from candidate to candidate and
// tells the trace of every block it passed over, as if it had read them.
#include "conversation/reply_block_reader.h"

#include <vector>

#include "chat_state.h"
#include "conversation/pack_trace.h"
#include "conversation/reply_index.h"
#include "conversation/reply_matching.h"

namespace murlo {

static_assert(sizeof(ChatState::patternLine) == kPatternLineCells);

namespace {

constexpr int kPatternCharacters = kPatternLineCells - 1;
constexpr int kRowCharacters = kReplyCells - 1;

// Skips to the end of the line; true when its line end was read, false when
// the file ended first.
bool SkipRestOfLine(TextFile& file) {
  char scratch[256];
  for (;;) {
    if (file.AtEnd()) return false;
    if (file.PeekChar() == 13) {
      file.SkipLine();
      return true;
    }
    file.ReadText(scratch, static_cast<int>(sizeof scratch));
  }
}

// Whether a row is meant for the other sex: "^M" rows only for men, "^F"
// rows only for women, any other second character for everyone.
bool ForOtherSex(const char* row, char sex) {
  if (row[0] != '^') return false;
  const char meant = UpperCase(row[1]);
  return (meant == 'M' || meant == 'F') && meant != sex;
}

// Reads the rows of the block found; returns how many it offers.
int ReadRows(ChatState& state, TextFile& file) {
  const UserTable& table = state.userTable;
  const char sex =
      table.currentUser < kMaxUsers ? UpperCase(table.users[table.currentUser].sex) : '\0';
  int kept = 0;
  while (kept < kOfferedRows + 1 && !file.AtEnd()) {
    char(&row)[kReplyCells] = state.responseBuffer.rows[kept];
    const int count = file.ReadText(row, kRowCharacters);
    row[count] = '\0';
    if (count == kRowCharacters) {
      SkipRestOfLine(file);
    } else {
      file.SkipLine();
    }
    if (ForOtherSex(row, sex)) continue;  // its row is used again
    if (count == 3 && row[0] == '-' && row[1] == '-' && row[2] == '-') return kept;
    ++kept;
  }
  return kept < kOfferedRows ? kept : kOfferedRows;
}

// Reads the pattern line (see ReadPatternLine), in the scan's loop itself:
// the scan passes every block of a file read once.
[[gnu::always_inline]] inline bool ReadPatternLineHere(TextFile& file,
                                                       char (&pattern)[kPatternLineCells]) {
  ClearText(pattern);
  const int count = file.ReadText(pattern, kPatternCharacters);
  if (count == kPatternCharacters) return SkipRestOfLine(file);
  if (file.AtEnd()) return false;
  file.ReadChar();  // the CR
  if (file.PeekChar() == 10) file.ReadChar();
  return true;
}

// Tests the block whose pattern line is next in `file`: the rows it offers
// when it matched, -1 when it did not, -2 when the file's end cut off its
// pattern line (it is not tested).
[[gnu::always_inline]] inline int TestBlock(ChatState& state, TextFile& file,
                                            const MatchLine& line) {
  if (!ReadPatternLineHere(file, state.patternLine)) return -2;
  bool matched = false;
  if (state.barMode) {
    const int start = ContinuationStart(state);
    matched = start >= 0 && MatchReplyPattern(state, line, start);
  } else {
    matched = MatchReplyPattern(state, line, 0);
  }
  if (!matched) return -1;
  const int offered = ReadRows(state, file);
  state.barMode = false;
  if (state.trace) state.trace->BlockMatched(offered);
  return offered;
}

}  // namespace

bool ReadPatternLine(TextFile& file, char (&pattern)[kPatternLineCells]) {
  return ReadPatternLineHere(file, pattern);
}

bool SkipBlock(TextFile& file) {
  // The end line is searched for across the file's buffer, not line by line.
  return file.SkipPastLine("---");
}

int ReadReplyBlock(ChatState& state, TextFile& file) {
  MatchLine line;
  PrepareMatchLine(state, line);
  return ReadReplyBlock(state, file, line);
}

int ReadReplyBlock(ChatState& state, TextFile& file, const MatchLine& line) {
  for (;;) {
    if (file.AtEnd()) return -1;
    if (state.trace) state.trace->BlockRead(file.Offset());
    const int offered = TestBlock(state, file, line);
    if (offered >= 0) return offered;
    if (offered == -2 || !SkipBlock(file)) return -1;
  }
}

int ReadIndexedReplyBlock(ChatState& state, TextFile& file, const ReplyIndex& index) {
  MatchLine line;
  PrepareMatchLine(state, line);
  return ReadIndexedReplyBlock(state, file, index, line);
}

int ReadIndexedReplyBlock(ChatState& state, TextFile& file, const ReplyIndex& index,
                          const MatchLine& line) {
  std::vector<uint32_t>& candidates = index.Scratch();
  index.Candidates(line, state.barMode, state.captureSlots.barText, candidates);
  uint32_t reported = 0;  // blocks told to the trace so far
  for (const uint32_t block : candidates) {
    if (state.trace) {
      for (; reported <= block; ++reported) state.trace->BlockRead(index.BlockOffset(reported));
    }
    file.SeekTo(index.BlockOffset(block));
    const int offered = TestBlock(state, file, line);
    if (offered >= 0) return offered;
  }
  // No block matched: the scan would have read every pattern line.
  if (state.trace) {
    for (; reported < index.BlockCount(); ++reported) {
      state.trace->BlockRead(index.BlockOffset(reported));
    }
    if (index.HasCutOffPattern()) state.trace->BlockRead(index.CutOffPatternOffset());
  }
  if (index.HasPattern()) {
    std::copy(std::begin(index.LastPattern()), std::end(index.LastPattern()), state.patternLine);
  }
  return -1;
}

}  // namespace murlo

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
// untested.
#include "conversation/reply_block_reader.h"

#include "chat_state.h"
#include "conversation/pack_trace.h"
#include "conversation/reply_matching.h"

namespace murlo {

namespace {

constexpr int kPatternCharacters = static_cast<int>(sizeof(ChatState::patternLine)) - 1;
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

// Reads the next pattern line into patternLine; false when the end of the
// file cuts it off.
bool ReadPatternLine(ChatState& state, TextFile& file) {
  ClearText(state.patternLine);
  const int count = file.ReadText(state.patternLine, kPatternCharacters);
  if (count == kPatternCharacters) return SkipRestOfLine(file);
  if (file.AtEnd()) return false;
  file.ReadChar();  // the CR
  if (file.PeekChar() == 10) file.ReadChar();
  return true;
}

// Skips the rest of a block up to and including its end line; false when the
// file ends first.
bool SkipBlock(TextFile& file) {
  // The end line is searched for across the file's buffer, not line by line.
  return file.SkipPastLine("---");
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

}  // namespace

int ReadReplyBlock(ChatState& state, TextFile& file) {
  MatchLine line;
  PrepareMatchLine(state, line);
  for (;;) {
    if (file.AtEnd()) return -1;
    if (state.trace) state.trace->BlockRead(file.Offset());
    if (!ReadPatternLine(state, file)) return -1;
    bool matched = false;
    if (state.barMode) {
      const int start = ContinuationStart(state);
      matched = start >= 0 && MatchReplyPattern(state, line, start);
    } else {
      matched = MatchReplyPattern(state, line, 0);
    }
    if (matched) {
      const int offered = ReadRows(state, file);
      state.barMode = false;
      if (state.trace) state.trace->BlockMatched(offered);
      return offered;
    }
    if (!SkipBlock(file)) return -1;
  }
}

}  // namespace murlo

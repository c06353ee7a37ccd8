// Reading a reply file block by block: a pattern line, reply lines, and the
// end line "---". The first block whose pattern matches the person's line
// gives its reply lines, those meant for the user's sex.
#pragma once

namespace murlo {

struct ChatState;
struct MatchLine;
class ReplyIndex;
class TextFile;

// Most reply lines a block offers; the row after them is read, never offered.
constexpr int kOfferedRows = 100;
// Cells of a pattern line: 79 characters and a NUL.
constexpr int kPatternLineCells = 80;

// Tests the blocks of `file` (open, read from where it stands) in file order;
// in bar mode only continuation blocks that fit barText. The first block that
// matches fills responseBuffer.rows and clears barMode; returns the number of
// rows it offers (0 ... 100), or -1 when no block matched.
int ReadReplyBlock(ChatState& state, TextFile& file);
// The same with inputLine prepared already.
int ReadReplyBlock(ChatState& state, TextFile& file, const MatchLine& line);

// The same over a file that `index` was built from (the same bytes): only
// the blocks the index names as candidates for the line are read and tested,
// in file order; the rest could neither match nor capture. The state, the
// trace included, ends as after ReadReplyBlock from the file's start.
int ReadIndexedReplyBlock(ChatState& state, TextFile& file, const ReplyIndex& index);
int ReadIndexedReplyBlock(ChatState& state, TextFile& file, const ReplyIndex& index,
                          const MatchLine& line);

// The readers of the format that both share and the index is built with.
// Reads the pattern line at the current position into `pattern` (cleared
// first, cut at 79 characters); false when the end of the file cuts it off.
bool ReadPatternLine(TextFile& file, char (&pattern)[kPatternLineCells]);
// Skips the rest of a block up to and including its end line; false when the
// file ends first.
bool SkipBlock(TextFile& file);

}  // namespace murlo

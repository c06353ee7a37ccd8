// Reading a reply file block by block: a pattern line, reply lines, and the
// end line "---". The first block whose pattern matches the person's line
// gives its reply lines, those meant for the user's sex.
#pragma once

namespace murlo {

struct ChatState;
class TextFile;

// Most reply lines a block offers; the row after them is read, never offered.
constexpr int kOfferedRows = 100;

// Tests the blocks of `file` (open, read from where it stands) in file order;
// in bar mode only continuation blocks that fit barText. The first block that
// matches fills responseBuffer.rows and clears barMode; returns the number of
// rows it offers (0 ... 100), or -1 when no block matched.
int ReadReplyBlock(ChatState& state, TextFile& file);

}  // namespace murlo

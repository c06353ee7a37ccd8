// Reading a reply file for the block that answers the person's line: by the
// scan, or through the index kept of the file (reply_index.h) when the file
// is the one the index was built from. The first reading of a file is the
// scan; a second reading builds the index and keeps it in the state's
// FileIndexStore, and later readings use it while the file keeps its
// identity. Whatever way is taken, the state ends exactly as after the scan.
#pragma once

namespace murlo {

struct ChatState;
struct MatchLine;

// Reads the reply file `path` through the shared data-file handle (closed
// again) and returns what ReadReplyBlock returns: the rows the answering
// block offers, or -1 when no block answered or the file cannot be opened.
// Tells the trace that the file was opened, as the scan does. `line` is
// inputLine prepared.
int ReadReplyFile(ChatState& state, const char* path, const MatchLine& line);

}  // namespace murlo

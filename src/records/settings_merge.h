// The three-way merge of the settings file's lines, for a save that finds
// murlo.ini changed by another program since this one read it: each value
// line that this program changed is applied to what the file holds now; a
// line that both changed, to different values, cannot be merged.
#pragma once

#include "chat_state.h"

namespace murlo {

// Whether every value line of `a` and `b` is written the same.
bool SameSettings(const Settings& a, const Settings& b);

// Merges `mine` and `theirs` (the file now) over `read` (what this program
// read or last wrote) into `merged`; false when a line cannot be merged.
bool MergeSettings(const Settings& read, const Settings& mine, const Settings& theirs,
                   Settings& merged);

}  // namespace murlo

// The user file murlo.dta in the program directory: eight labelled lines per
// profile, the last profile closed by "***".
#pragma once

namespace murlo {

struct ChatState;
class TextFile;

// Fills the user table from the file and sets lastUser, or ends the program
// with its message (file cannot be opened, profile list not closed).
void LoadUsers(ChatState& state);

// Replaces the file atomically with slots 0 ... lastUser. A failure is
// reported on one line of the current window; returns whether it was saved.
bool SaveUsers(ChatState& state);

// The reading of the profiles from an opened file (the core of LoadUsers, fed
// directly by tests and the fuzz target). Closes `file`; then sets lastUser,
// or reports the data error and ends the program.
void ReadUserProfiles(ChatState& state, TextFile& file);

}  // namespace murlo

// The user file murlo.dta in the program directory: eight labelled lines per
// profile, the last profile closed by "***".
#pragma once

namespace murlo {

struct ChatState;
struct UserTable;
class TextFile;

// Fills the user table from the file and sets lastUser, or ends the program
// with its message (file cannot be opened, profile list not closed).
void LoadUsers(ChatState& state);

// Replaces the file atomically with slots 0 ... lastUser. When another
// program has changed the file since this one read it, the profiles added,
// removed and edited here are applied to the file's: the merged profiles are
// written and become the table, the selection staying on its profile. A
// failure, or a change that cannot be applied (a profile edited here was
// removed or edited there; then the file's profiles are taken up and nothing
// is written), is reported on one line of the current window; returns
// whether it was saved.
bool SaveUsers(ChatState& state);

// Removes the profile at `slot` unless it is the only one: the profiles after
// it move up one slot, and what the save knows of where each came from moves
// with them; lastUser drops by one. The freed slot, the old last one, keeps
// its content for the caller to clear.
void RemoveProfile(ChatState& state, int slot);

// The reading of the profiles from an opened file (the core of LoadUsers, fed
// directly by tests and the fuzz target). Closes `file`; then sets lastUser,
// or reports the data error and ends the program.
void ReadUserProfiles(ChatState& state, TextFile& file);
// The same into `table`, without closing the file or ending the program:
// whether the list was closed properly (only then is lastUser set).
bool ReadProfiles(TextFile& file, UserTable& table);

}  // namespace murlo

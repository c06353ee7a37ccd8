// The three-way merge of the user file's profiles, for a save that finds the
// file changed by another program since this one read it: this program's
// own changes (profiles added, removed, edited) applied to what the file
// holds now, whole profiles at a time.
//
// This program's changes are known exactly, by the origins kept in
// SavedRecords; the other program's are found by comparing the file with
// what was read (a longest common subsequence of whole profiles), where a
// profile that is not found again counts as deleted and a new one as added.
#pragma once

#include "chat_state.h"

namespace murlo {

// Whether two profiles are written as the same eight lines.
bool SameProfile(const UserRecord& a, const UserRecord& b);
// Whether two tables hold the same profiles in the same order.
bool SameProfiles(const UserTable& a, const UserTable& b);

// Merges `mine` (the user table, its slots' origins in `saved`) and `theirs`
// (the file now) over `saved.users` into `merged`, whose currentUser is where
// mine's selected profile ended up. False when a change of mine cannot be
// applied unambiguously (a profile edited here was removed or edited there)
// or the result would hold no profile or more than 15.
bool MergeProfiles(const SavedRecords& saved, const UserTable& mine, const UserTable& theirs,
                   UserTable& merged);

}  // namespace murlo

// The profile merge (see profile_merge.h). Positions in the table read are
// "gaps" for what is added: gap g lies before profile g of that table (gap 0
// first, gap n after the last). Profiles added at one gap by both programs
// are taken the other program's first, as its save came first, and once
// only when both added the very same ones.
#include "records/profile_merge.h"

#include <cstdint>

namespace murlo {

namespace {

constexpr int kNone = -1;

int Count(const UserTable& table) {
  return table.lastUser < kMaxUsers ? table.lastUser + 1 : kMaxUsers;
}

enum class Change : uint8_t { kKept, kEdited, kRemoved };

// What one program did to each profile read, and what it added where.
struct Changes {
  Change change[kMaxUsers];
  int editedTo[kMaxUsers];  // the slot of its table that holds the edit
  int addedGap[kMaxUsers];  // for each slot of its table: the gap it was added at, or kNone
};

// This program's changes, from the origins of its slots.
Changes MyChanges(const SavedRecords& saved, const UserTable& mine) {
  Changes changes{};
  const int read = Count(saved.users);
  for (int i = 0; i < read; ++i) changes.change[i] = Change::kRemoved;
  int gap = 0;
  for (int slot = 0; slot < Count(mine); ++slot) {
    const int origin = saved.origins[slot] - 1;
    changes.addedGap[slot] = kNone;
    if (origin < 0 || origin >= read) {
      changes.addedGap[slot] = gap;
      continue;
    }
    changes.change[origin] = SameProfile(mine.users[slot], saved.users.users[origin])
                                 ? Change::kKept
                                 : Change::kEdited;
    changes.editedTo[origin] = slot;
    gap = origin + 1;
  }
  return changes;
}

// The other program's changes: the profiles of the longest common
// subsequence are kept, the rest of those read removed, the rest of the
// file's added.
Changes TheirChanges(const UserTable& read, const UserTable& theirs) {
  const int n = Count(read);
  const int t = Count(theirs);
  // common[i][j]: the longest common subsequence of read[i...] and theirs[j...].
  int common[kMaxUsers + 1][kMaxUsers + 1] = {};
  for (int i = n - 1; i >= 0; --i) {
    for (int j = t - 1; j >= 0; --j) {
      common[i][j] = SameProfile(read.users[i], theirs.users[j])
                         ? common[i + 1][j + 1] + 1
                         : (common[i + 1][j] > common[i][j + 1] ? common[i + 1][j]
                                                                : common[i][j + 1]);
    }
  }
  Changes changes{};
  for (int i = 0; i < n; ++i) changes.change[i] = Change::kRemoved;
  for (int j = 0; j < t; ++j) changes.addedGap[j] = kNone;
  int i = 0, j = 0;
  while (j < t) {
    if (i < n && SameProfile(read.users[i], theirs.users[j]) &&
        common[i][j] == common[i + 1][j + 1] + 1) {
      changes.change[i] = Change::kKept;
      ++i;
      ++j;
    } else if (i < n && common[i + 1][j] >= common[i][j + 1]) {
      ++i;  // removed
    } else {
      changes.addedGap[j] = i;
      ++j;
    }
  }
  return changes;
}

// Whether the profiles `table` added at `gap` are those `other` added there.
bool SameAdded(const Changes& changes, const UserTable& table, const Changes& otherChanges,
               const UserTable& other, int gap) {
  int j = 0;
  for (int slot = 0; slot < Count(table); ++slot) {
    if (changes.addedGap[slot] != gap) continue;
    while (j < Count(other) && otherChanges.addedGap[j] != gap) ++j;
    if (j == Count(other) || !SameProfile(table.users[slot], other.users[j])) return false;
    ++j;
  }
  while (j < Count(other) && otherChanges.addedGap[j] != gap) ++j;
  return j == Count(other);
}

// Builds the merged table; false when it cannot be built.
class Merger {
 public:
  Merger(const SavedRecords& saved, const UserTable& mine, const UserTable& theirs,
         UserTable& merged)
      : saved_(saved), mine_(mine), theirs_(theirs), merged_(merged) {}

  bool Run() {
    const Changes my = MyChanges(saved_, mine_);
    const Changes their = TheirChanges(saved_.users, theirs_);
    const int read = Count(saved_.users);
    for (int gap = 0; gap <= read; ++gap) {
      const int theirsFirst = count_;
      AddAt(their, theirs_, gap);
      if (SameAdded(my, mine_, their, theirs_, gap)) {
        NoteSelectedAddition(my, gap, theirsFirst);
      } else {
        NoteSelectedAddition(my, gap, count_);
        AddAt(my, mine_, gap);
      }
      if (gap == read) break;
      const Change change = my.change[gap];
      if (change == Change::kRemoved) continue;
      const bool selected = mine_.currentUser < kMaxUsers &&
                            saved_.origins[mine_.currentUser] == gap + 1;
      if (their.change[gap] == Change::kRemoved) {
        if (change == Change::kEdited) return false;  // edited here, gone there
        // Gone there: the selection goes to the profile above, as after a deletion.
        if (selected) selected_ = count_ > 0 ? count_ - 1 : 0;
        continue;
      }
      if (selected) selected_ = count_;
      Take(change == Change::kEdited ? mine_.users[my.editedTo[gap]] : saved_.users.users[gap]);
    }
    if (count_ == 0 || count_ > kMaxUsers) return false;
    merged_.lastUser = static_cast<uint8_t>(count_ - 1);
    merged_.currentUser = static_cast<uint8_t>(selected_ < count_ ? selected_ : count_ - 1);
    return true;
  }

 private:
  void AddAt(const Changes& changes, const UserTable& table, int gap) {
    for (int slot = 0; slot < Count(table); ++slot) {
      if (changes.addedGap[slot] == gap) Take(table.users[slot]);
    }
  }
  // When the selected profile is one this program added at `gap`: where it
  // lands, the additions there being taken from `first` on.
  void NoteSelectedAddition(const Changes& my, int gap, int first) {
    int added = 0;
    for (int slot = 0; slot < Count(mine_); ++slot) {
      if (my.addedGap[slot] != gap) continue;
      if (slot == mine_.currentUser) selected_ = first + added;
      ++added;
    }
  }
  void Take(const UserRecord& user) {
    if (count_ < kMaxUsers) merged_.users[count_] = user;
    ++count_;
  }

  const SavedRecords& saved_;
  const UserTable& mine_;
  const UserTable& theirs_;
  UserTable& merged_;
  int count_ = 0;
  int selected_ = 0;
};

}  // namespace

bool SameProfile(const UserRecord& a, const UserRecord& b) {
  return TextView(a.firstName) == TextView(b.firstName) &&
         TextView(a.lastName) == TextView(b.lastName) &&
         TextView(a.chatterName) == TextView(b.chatterName) &&
         TextView(a.city) == TextView(b.city) && a.sex == b.sex && a.age == b.age &&
         TextView(a.languageCode) == TextView(b.languageCode);
}

bool SameProfiles(const UserTable& a, const UserTable& b) {
  if (Count(a) != Count(b)) return false;
  for (int slot = 0; slot < Count(a); ++slot) {
    if (!SameProfile(a.users[slot], b.users[slot])) return false;
  }
  return true;
}

bool MergeProfiles(const SavedRecords& saved, const UserTable& mine, const UserTable& theirs,
                   UserTable& merged) {
  merged = UserTable{};
  return Merger(saved, mine, theirs, merged).Run();
}

}  // namespace murlo

// The user file: one table of the eight lines of a profile, walked by the
// reader and the writer alike.
//
// The reader goes by position only: each field line's 19-character label is
// skipped by counting (fewer when the line ends sooner) and never compared.
// A name keeps at most 25 characters (no NUL when it fills its cells), the
// language code at most 2; the age keeps the low 8 bits of its number. At
// most 15 profiles are read, and only a separator of exactly "***" closes
// the list; the rest of the file is never looked at.
#include "records/user_file.h"

#include <cstdint>
#include <iterator>
#include <string_view>

#include "chat_state.h"
#include "platform/file_lock.h"
#include "records/data_file_path.h"
#include "records/profile_merge.h"
#include "records/save_check.h"
#include "records/save_failure.h"
#include "screen/leave_program.h"

namespace murlo {

namespace {

constexpr std::string_view kFileName = "murlo.dta";
constexpr int kLabelWidth = 19;
constexpr std::string_view kLastSeparator = "***";
constexpr std::string_view kNextSeparator = "---";

enum class Field : uint8_t { kName, kSex, kAge, kLanguage, kSeparator };

struct ProfileLine {
  std::string_view label;
  Field field;
  char (UserRecord::*name)[kNameCells] = nullptr;
};

constexpr ProfileLine kProfileLines[] = {
    {"First Name.......: ", Field::kName, &UserRecord::firstName},
    {"Last Name........: ", Field::kName, &UserRecord::lastName},
    {"Chatter..........: ", Field::kName, &UserRecord::chatterName},
    {"City.............: ", Field::kName, &UserRecord::city},
    {"Male/Female......: ", Field::kSex},
    {"Age..............: ", Field::kAge},
    {"Language.........: ", Field::kLanguage},
    {"", Field::kSeparator},  // "---" between profiles, "***" after the last
};
static_assert(std::size(kProfileLines) == 8);

constexpr bool LabelsHaveTheirWidth() {
  for (const ProfileLine& line : kProfileLines) {
    if (line.field != Field::kSeparator && line.label.size() != kLabelWidth) return false;
  }
  return true;
}
static_assert(LabelsHaveTheirWidth(), "the reader skips labels by counting");

// Up to the line end, a NUL or 25 characters; a shorter name ends with a NUL
// and the cells after it keep what they held.
void ReadName(TextFile& file, char (&name)[kNameCells]) {
  char text[kNameCells];
  int count = file.ReadText(text, kNameCells);
  int stored = 0;
  while (stored < count && text[stored] != '\0') {
    name[stored] = text[stored];
    ++stored;
  }
  if (stored < kNameCells) name[stored] = '\0';
}

// Reads the eight lines of one profile into `user`; returns whether its
// separator closes the list.
bool ReadProfile(TextFile& file, UserRecord& user) {
  bool closed = false;
  for (const ProfileLine& line : kProfileLines) {
    if (line.field == Field::kSeparator) {
      char separator[kLabelWidth];
      int length = file.ReadText(separator, kLabelWidth);
      closed = std::string_view(separator, static_cast<std::size_t>(length)) == kLastSeparator;
      file.SkipLine();
      continue;
    }
    char label[kLabelWidth];
    file.ReadText(label, kLabelWidth);
    switch (line.field) {
      case Field::kName:
        ReadName(file, user.*line.name);
        break;
      case Field::kSex: {
        char sex;
        if (file.ReadText(&sex, 1) == 1) user.sex = sex;  // an empty value keeps the field
        break;
      }
      case Field::kAge: {
        int64_t age = 0;
        if (file.ReadNumber(&age)) user.age = static_cast<uint8_t>(age);
        break;
      }
      case Field::kLanguage: {
        char code[2];
        int length = file.ReadText(code, 2);
        AssignText(user.languageCode, std::string_view(code, static_cast<std::size_t>(length)));
        break;
      }
      case Field::kSeparator:
        break;
    }
    file.SkipLine();
  }
  return closed;
}

[[noreturn]] void ReportOpenFailure(ChatState& state, const char* path, int errorNumber) {
  state.console.ClearWindow();
  state.console.Write("Error opening MURLO.DTA");
  state.console.WriteLineEnd();
  state.console.Write("Make sure its in the default directory.");
  state.console.WriteLineEnd();
  state.console.WriteLineEnd();
  EndProgramOnFile(state, FileFailureKind::kUsersOpen, path, errorNumber);
}

[[noreturn]] void ReportDataError(ChatState& state) {
  state.console.WriteLineEnd();
  state.console.Write("Data error reading murlo.dta, program aborted.");
  state.console.WriteLineEnd();
  state.console.WriteLineEnd();
  char path[kPathCells];
  DataFilePath(state, kFileName, path);
  EndProgramOnFile(state, FileFailureKind::kUsersData, path, 0);
}

// Writes the profiles of `table` over the file at `path`; whether it was written.
bool WriteProfiles(const char* path, const UserTable& table) {
  OutputFile out;
  out.CreateReplacing(path);  // a failure here makes Close fail too
  int last = table.lastUser < kMaxUsers ? table.lastUser : kMaxUsers - 1;
  for (int slot = 0; slot <= last; ++slot) {
    const UserRecord& user = table.users[slot];
    for (const ProfileLine& line : kProfileLines) {
      out.Write(line.label);
      switch (line.field) {
        case Field::kName:
          out.Write(TextView(user.*line.name));
          break;
        case Field::kSex:
          if (user.sex != '\0') out.WriteChar(user.sex);
          break;
        case Field::kAge:
          out.WriteNumber(user.age);
          break;
        case Field::kLanguage:
          out.Write(TextView(user.languageCode));
          break;
        case Field::kSeparator:
          out.Write(slot == last ? kLastSeparator : kNextSeparator);
          break;
      }
      out.WriteLineEnd();
    }
  }
  return out.Close();
}

// What the save holds the file against from now on: the profiles as they
// are, each in the slot it came from.
void NoteProfilesKnown(ChatState& state) {
  SavedRecords& saved = state.savedRecords;
  saved.users = state.userTable;
  saved.usersKnown = true;
  for (int slot = 0; slot < kMaxUsers; ++slot)
    saved.origins[slot] = static_cast<uint8_t>(slot <= state.userTable.lastUser ? slot + 1 : 0);
}

}  // namespace

void ReadUserProfiles(ChatState& state, TextFile& file) {
  const bool closed = ReadProfiles(file, state.userTable);
  file.Close();
  if (!closed) ReportDataError(state);
}

bool ReadProfiles(TextFile& file, UserTable& table) {
  int slot = 0;
  bool closed = false;
  for (;;) {
    closed = ReadProfile(file, table.users[slot]);
    if (closed || file.AtEnd() || slot == kMaxUsers - 1) break;
    ++slot;
  }
  if (closed) table.lastUser = static_cast<uint8_t>(slot);
  return closed;
}

void LoadUsers(ChatState& state) {
  char path[kPathCells];
  DataFilePath(state, kFileName, path);
  if (int error = state.dataFile.OpenRead(path); error != 0) ReportOpenFailure(state, path, error);
  ReadUserProfiles(state, state.dataFile);
  NoteProfilesKnown(state);
}

void RemoveProfile(ChatState& state, int slot) {
  UserTable& table = state.userTable;
  uint8_t(&origins)[kMaxUsers] = state.savedRecords.origins;
  const int last = table.lastUser < kMaxUsers ? table.lastUser : kMaxUsers - 1;
  if (slot < 0 || slot > last || last == 0) return;
  for (int later = slot; later < last; ++later) {
    table.users[later] = table.users[later + 1];
    origins[later] = origins[later + 1];
  }
  origins[last] = 0;  // a profile added there later is a new one
  table.lastUser = static_cast<uint8_t>(last - 1);
}

bool SaveUsers(ChatState& state) {
  SavedRecords& saved = state.savedRecords;
  UserTable& table = state.userTable;
  char path[kPathCells];
  DataFilePath(state, kFileName, path);
  // The file is read, checked and written under the lock; the lock is given
  // back before any report, which waits for a key.
  FileLock lock;
  if (!lock.AcquireBeside(path, kSaveLockName, kSaveLockWaitMs)) {
    ReportSaveFailure(state, "MURLO.DTA");
    return false;
  }
  UserTable theirs{};
  const CurrentFile current =
      ReadCurrentFile(state.dataFile, path, [&](TextFile& file) { return ReadProfiles(file, theirs); });
  if (current == CurrentFile::kInterrupted) {
    lock.Release();
    ReportSaveFailure(state, "MURLO.DTA");  // its first write ends the program
    return false;
  }
  const bool merging = current == CurrentFile::kRead && saved.usersKnown &&
                       !SameProfiles(theirs, saved.users) && !SameProfiles(theirs, table);
  UserTable merged{};
  if (merging && !MergeProfiles(saved, table, theirs, merged)) {
    lock.Release();
    const uint8_t selected = table.currentUser;
    table = theirs;
    table.currentUser = selected < table.lastUser ? selected : table.lastUser;
    NoteProfilesKnown(state);
    ReportChangedMeanwhile(state, kFileName);
    return false;
  }
  if (!WriteProfiles(path, merging ? merged : table)) {
    lock.Release();
    ReportSaveFailure(state, "MURLO.DTA");
    return false;
  }
  lock.Release();
  if (merging) table = merged;
  NoteProfilesKnown(state);
  return true;
}

}  // namespace murlo

// The settings file: one table of the 21 lines (settings_lines.h), walked by
// the reader and the writer alike.
//
// The reader goes by position only: a value line's 25-character label is
// skipped by counting (fewer when the line ends sooner), headers and empty
// lines are skipped whole. Numbers keep their low 16 or 8 bits; the typing
// delay is clamped to 0-500. Every read stops at the line end, at the end of
// the file or at the field's last cell.
#include "records/settings_file.h"

#include <cstdint>
#include <iterator>
#include <string_view>

#include "chat_state.h"
#include "platform/file_lock.h"
#include "records/save_check.h"
#include "records/save_failure.h"
#include "records/settings_lines.h"
#include "records/settings_merge.h"
#include "records/user_file.h"
#include "screen/colour_pair.h"
#include "screen/leave_program.h"

namespace murlo {

namespace {

constexpr char kFileName[] = "murlo.ini";
constexpr int16_t kMaxTypeRate = 500;
// Low 16 bits as a signed value (the conversion wraps modulo 2^16).
int16_t Low16(int64_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

[[noreturn]] void ReportOpenFailure(ChatState& state, int errorNumber) {
  SetColourPair(state, 15, 0);
  state.console.ClearWindow();
  state.console.Write("Error opening MURLO.INI");
  state.console.WriteLineEnd();
  state.console.Write("Make sure its in the default directory.");
  state.console.WriteLineEnd();
  state.console.WriteLineEnd();
  SetColourPair(state, 7, 0);
  EndProgramOnFile(state, FileFailureKind::kSettingsOpen, kFileName, errorNumber);
}

// Writes `settings` over murlo.ini; whether it was written.
bool WriteSettings(const Settings& settings) {
  OutputFile out;
  out.CreateReplacing(kFileName);  // a failure here makes Close fail too
  for (const SettingsLine& line : kSettingsLines) {
    out.Write(line.text);
    switch (line.kind) {
      case SettingsLineKind::kNumber:
      case SettingsLineKind::kTypeRate:
        out.WriteNumber(settings.*line.number);
        break;
      case SettingsLineKind::kColour:
        out.WriteNumber(settings.colours.*line.colour);
        break;
      case SettingsLineKind::kDirectory:
        out.Write(TextView(settings.programDirectory));
        break;
      case SettingsLineKind::kSkipped:
        break;
    }
    out.WriteLineEnd();
  }
  return out.Close();
}


}  // namespace

void ResetRunState(ChatState& state) {
  LanguagePack& pack = state.languagePack;
  pack.lastTopic = 0;
  pack.statementCount = 0;
  pack.questionCount = 0;
  pack.idleCount = 0;
  state.currentTopic = 0;
  state.userTable.currentUser = 0;
  state.barMode = false;
  state.chatMode = false;
  state.logOn = false;
  for (UserRecord& user : state.userTable.users) {
    ClearText(user.firstName);
    ClearText(user.lastName);
    ClearText(user.chatterName);
    ClearText(user.city);
  }
}

void ReadSettingsLines(ChatState& state, TextFile& file) {
  ReadSettingsLines(state.settings, file);
}

void ReadSettingsLines(Settings& settings, TextFile& file) {
  for (const SettingsLine& line : kSettingsLines) {
    if (line.kind == SettingsLineKind::kSkipped) {
      file.SkipLine();
      continue;
    }
    char label[kSettingsLabelWidth];
    file.ReadText(label, kSettingsLabelWidth);
    int64_t value = 0;
    switch (line.kind) {
      case SettingsLineKind::kNumber:
        file.ReadNumber(&value);  // a token that is no whole number reads as 0
        settings.*line.number = Low16(value);
        break;
      case SettingsLineKind::kTypeRate: {
        file.ReadNumber(&value);
        int16_t rate = Low16(value);
        if (rate > kMaxTypeRate) rate = kMaxTypeRate;
        if (rate < 0) rate = 0;
        settings.*line.number = rate;
        break;
      }
      case SettingsLineKind::kColour:
        file.ReadNumber(&value);
        settings.colours.*line.colour = static_cast<uint8_t>(value);
        break;
      case SettingsLineKind::kDirectory: {
        int length = file.ReadText(settings.programDirectory, kDirectoryLength);
        settings.programDirectory[length] = '\0';
        break;
      }
      case SettingsLineKind::kSkipped:
        break;
    }
    file.SkipLine();
  }
}

void LoadSettings(ChatState& state) {
  state.random.Seed(SeedFromTimeOfDay(state.console.Now()));
  ResetRunState(state);
  if (int error = state.dataFile.OpenRead(kFileName); error != 0) ReportOpenFailure(state, error);
  ReadSettingsLines(state, state.dataFile);
  state.dataFile.Close();
  state.savedRecords.settings = state.settings;
  state.savedRecords.settingsKnown = true;
  LoadUsers(state);
}

bool SaveSettings(ChatState& state) {
  SavedRecords& saved = state.savedRecords;
  // The file is read, checked and written under the lock; the lock is given
  // back before any report, which waits for a key.
  FileLock lock;
  if (!lock.AcquireBeside(kFileName, kSaveLockName, kSaveLockWaitMs)) {
    ReportSaveFailure(state, "MURLO.INI");
    return false;
  }
  Settings theirs{};
  const CurrentFile current = ReadCurrentFile(state.dataFile, kFileName, [&](TextFile& file) {
    ReadSettingsLines(theirs, file);
    return true;
  });
  Settings merged = state.settings;
  if (current == CurrentFile::kInterrupted) {
    lock.Release();
    ReportSaveFailure(state, "MURLO.INI");  // its first write ends the program
    return false;
  }
  if (current == CurrentFile::kRead && saved.settingsKnown &&
      !SameSettings(theirs, saved.settings) &&
      !MergeSettings(saved.settings, state.settings, theirs, merged)) {
    lock.Release();
    state.settings = theirs;
    saved.settings = theirs;
    ReportChangedMeanwhile(state, kFileName);
    return false;
  }
  if (!WriteSettings(merged)) {
    lock.Release();
    ReportSaveFailure(state, "MURLO.INI");
    return false;
  }
  lock.Release();
  state.settings = merged;
  saved.settings = merged;
  saved.settingsKnown = true;
  return true;
}


}  // namespace murlo

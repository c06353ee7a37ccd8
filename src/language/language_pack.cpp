// Language pack loading. Five files of the language directory are read in a
// fixed order through the one shared data-file handle, each opened, read and
// closed before the next; the first that cannot be opened ends the program.
//
// Invariants: every reader stops at its array's bound and at the end of the
// file, so no line however long writes past a cell and no file however short
// leaves a reader waiting. Names hold at most 24 characters and a NUL; a
// longer name keeps its first 24 and the rest of its line is skipped, so the
// names after it stay on their own lines.
#include "language/language_pack.h"

#include <cstring>
#include <string_view>

#include "chat_state.h"
#include "screen/leave_program.h"

namespace murlo {

namespace {

constexpr int kNameLength = kNameCells - 1;  // 24 characters and the NUL
constexpr int kMarkerLineLength = 255;       // fallback lines compared with "---"
constexpr int16_t kMaxLineCount = 32767;

// One pack file: its name, and the words of its open-error message.
struct PackFile {
  const char* baseName;
  char letter;
  const char* messageName;
  char messageLetter;
};

constexpr PackFile kLanguageFile{"Language", 'l', "LANGUAGE", 'L'};
constexpr PackFile kTopicFile{"topic", 't', "TOPIC", 'T'};

// The counted files, in the order they are read.
struct CountedFile {
  PackFile file;
  int16_t LanguagePack::*count;
};
constexpr CountedFile kCountedFiles[] = {
    {{"unknown", 'n', "UNKNOWN", 'N'}, &LanguagePack::statementCount},
    {{"unknown", 'q', "UNKNOWN", 'Q'}, &LanguagePack::questionCount},
    {{"wait", 'w', "WAIT", 'W'}, &LanguagePack::idleCount},
};

// Appends `text` at `used`, never past the last cell (kept for the NUL).
void Append(char* path, std::size_t pathCells, std::size_t& used, std::string_view text) {
  const std::size_t room = used + 1 < pathCells ? pathCells - 1 - used : 0;
  const std::size_t count = text.size() < room ? text.size() : room;
  std::memcpy(path + used, text.data(), count);
  used += count;
  path[used] = '\0';
}

// Reads one name into a 25-cell name: up to the line end or the end of the
// file, at most 24 characters; the rest of the line and its end are skipped.
void ReadName(TextFile& file, char (&name)[kNameCells]) {
  int length = file.ReadText(name, kNameLength);
  name[length] = '\0';
  file.SkipLine();
}

// Opens a pack file into the shared handle, or reports it and ends the program.
void OpenPackFile(ChatState& state, const PackFile& packFile) {
  char path[kPathCells];
  PackFilePath(state, packFile.baseName, packFile.letter, path, sizeof path);
  const int error = state.dataFile.OpenRead(path);
  if (error == 0) return;
  Console& console = state.console;
  console.ClearWindow();
  console.Write("Error opening ");
  console.Write(packFile.messageName);
  console.Write(".");
  console.Write(TextView(state.activeLanguageCode));
  console.WriteChar(static_cast<uint8_t>(packFile.messageLetter));
  console.WriteLineEnd();
  console.Write("Make sure its in the default directory.");
  console.WriteLineEnd();
  console.WriteLineEnd();
  EndProgramOnFile(state, FileFailureKind::kPackOpen, path, error);
}

}  // namespace

void PackFilePath(const ChatState& state, const char* baseName, char letter, char* path,
                  std::size_t pathCells) {
  if (pathCells == 0) return;
  std::size_t used = 0;
  path[0] = '\0';
  Append(path, pathCells, used, TextView(state.languageDirectory));
  Append(path, pathCells, used, baseName);
  Append(path, pathCells, used, ".");
  Append(path, pathCells, used, TextView(state.activeLanguageCode));
  Append(path, pathCells, used, std::string_view(&letter, 1));
}

bool IsSafeBaseName(const char* name) {
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\') return false;
    if (c[0] == '.' && c[1] == '.') return false;
  }
  return true;
}

void ReadLanguageNames(TextFile& file, LanguagePack& pack) {
  for (int day = 0; day < 7; ++day) ReadName(file, pack.weekdayNames[day]);
  file.SkipLine();  // line 8, the separator, whatever it holds
  for (int month = 1; month <= 12; ++month) ReadName(file, pack.monthNames[month]);
}

int16_t ReadTopicTable(TextFile& file, LanguagePack& pack) {
  int row = 0;
  bool markerSeen = false;
  do {
    TopicEntry& entry = pack.topics[row];
    int length = file.ReadText(entry.pattern, kPatternCells);
    if (length < kPatternCells) entry.pattern[length] = '\0';  // a full pattern has no NUL
    file.SkipLine();
    markerSeen = TextView(entry.pattern) == "---";
    if (!markerSeen) {
      int nameLength = file.ReadText(entry.fileName, sizeof entry.fileName - 1);
      entry.fileName[nameLength] = '\0';
      file.SkipLine();
    }
    ++row;
  } while (!markerSeen && row < kTopicRows && !file.AtEnd());
  // The last row read is taken to be the marker and is never examined.
  return static_cast<int16_t>(row - 2);
}

int16_t CountReplyLines(TextFile& file) {
  int16_t count = 0;
  char line[kMarkerLineLength];
  for (;;) {
    int length = file.ReadText(line, kMarkerLineLength);
    file.SkipLine();
    if (std::string_view(line, static_cast<std::size_t>(length)) == "---") return count;
    if (file.AtEnd()) return count;  // without a marker the last line is not counted
    if (++count == kMaxLineCount) return count;
  }
}

void LoadLanguagePack(ChatState& state) {
  const UserTable& table = state.userTable;
  if (table.currentUser < kMaxUsers)
    AssignText(state.activeLanguageCode, TextView(table.users[table.currentUser].languageCode));
  else
    ClearText(state.activeLanguageCode);
  state.activeLanguageCode[2] = '\0';
  LanguagePack& pack = state.languagePack;
  TextFile& file = state.dataFile;

  OpenPackFile(state, kLanguageFile);
  ReadLanguageNames(file, pack);
  file.Close();

  OpenPackFile(state, kTopicFile);
  pack.lastTopic = ReadTopicTable(file, pack);
  file.Close();

  for (const CountedFile& counted : kCountedFiles) {
    OpenPackFile(state, counted.file);
    pack.*counted.count = CountReplyLines(file);
    file.Close();
  }
}

}  // namespace murlo

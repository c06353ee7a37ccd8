// The language list file, read two ways: the list of codes and names for the
// user form, and the lookup of one code's directory for the pack loader.
//
// Both go by position. An entry is a header line (code in columns 1-2, one
// separator character, a name of at most 15 characters) and a directory line
// (at most 255 characters). The list reads at most 20 entries and does not
// count the last one it read, which it takes for the "---" marker, so at
// most 19 are usable. The lookup pairs lines from the top and compares codes
// byte for byte. A file that cannot be opened reads as one without entries.
#include "records/language_list.h"

#include <string_view>

#include "records/data_file_path.h"

namespace murlo {

namespace {

constexpr std::string_view kFileName = "murlo.lan";
constexpr std::string_view kMarkerCode = "--";
constexpr char kMarkerSeparator = '-';
constexpr int kNameLength = 15;

}  // namespace

LanguageList ReadLanguageList(TextFile& file) {
  LanguageList list{};
  int n = 1;
  bool ended = false;
  do {
    LanguageEntry& entry = list.entries[n];
    int codeLength = file.ReadText(entry.code, 2);
    entry.code[codeLength] = '\0';
    char separator = '\0';
    file.ReadText(&separator, 1);
    int nameLength = file.ReadText(entry.name, kNameLength);
    entry.name[nameLength] = '\0';
    file.SkipLine();
    if (TextView(entry.code) == kMarkerCode && separator == kMarkerSeparator) {
      ended = true;
    } else {
      file.SkipLine();  // the directory line is not used here
    }
    ++n;
  } while (n <= kLanguageSlots && !file.AtEnd() && !ended);
  list.count = n - 2;
  return list;
}

bool ReadLanguageDirectory(TextFile& file, const char (&code)[3],
                           char (&directory)[kDirectoryLength + 1]) {
  std::string_view wanted = TextView(code);
  // Tested before each header, so an empty file holds no entry (not even one
  // of the empty code).
  while (!file.AtEnd()) {
    char candidate[2];
    int length = file.ReadText(candidate, 2);
    file.SkipLine();
    if (std::string_view(candidate, static_cast<std::size_t>(length)) == wanted) {
      int directoryLength = file.ReadText(directory, kDirectoryLength);
      directory[directoryLength] = '\0';
      return true;
    }
    file.SkipLine();
  }
  return false;
}

LanguageList LoadLanguageList(ChatState& state) {
  char path[kPathCells];
  DataFilePath(state, kFileName, path);
  if (state.dataFile.OpenRead(path) != 0) return LanguageList{};
  LanguageList list = ReadLanguageList(state.dataFile);
  state.dataFile.Close();
  return list;
}

void FindLanguageDirectory(ChatState& state, const char (&code)[3]) {
  char path[kPathCells];
  DataFilePath(state, kFileName, path);
  bool found = false;
  if (state.dataFile.OpenRead(path) == 0) {
    found = ReadLanguageDirectory(state.dataFile, code, state.languageDirectory);
    state.dataFile.Close();
  }
  if (!found) AssignText(state.languageDirectory, TextView(state.settings.programDirectory));
}

}  // namespace murlo

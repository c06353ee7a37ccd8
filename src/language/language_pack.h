// Loading the language pack of the selected profile: weekday and month
// names, the topic table, and the line counts of the fallback and idle files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace murlo {

struct ChatState;
struct LanguagePack;
class TextFile;

// Makes the profile's language code the active one and reads the pack from
// languageDirectory. Ends the program with the missing file's message.
void LoadLanguagePack(ChatState& state);

// The name of a pack file: languageDirectory, `baseName`, ".", the active
// language code and `letter`, cut to fit `pathCells` (always NUL-terminated).
void PackFilePath(const ChatState& state, const char* baseName, char letter, char* path,
                  std::size_t pathCells);

// Whether a base name from the pack (NUL-terminated) may be used to open a
// file: it holds no "/", no "\" and no "..", so it stays inside the
// language directory.
bool IsSafeBaseName(const char* name);

// The readers behind LoadLanguagePack, fed an opened file (unit tests and
// fuzz targets feed them bytes).
// The Language file: day names 0-6, line 8 skipped, month names 1-12.
void ReadLanguageNames(TextFile& file, LanguagePack& pack);
// The topic table file: rows of pattern and fileName; returns lastTopic.
int16_t ReadTopicTable(TextFile& file, LanguagePack& pack);
// A fallback or idle file: the number of lines before the "---" marker (the
// last line is not counted when there is no marker); at most 32767.
int16_t CountReplyLines(TextFile& file);

}  // namespace murlo

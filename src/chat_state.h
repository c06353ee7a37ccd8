// ChatState: every piece of run state of one program run, in fixed-size
// records. Nothing of the engine allocates but the indexes of reply files,
// which stay within their budget; routines take the state by reference as
// their first argument.
//
// Texts are byte arrays in the PC character set (code page 437). A text
// shorter than its array ends with a NUL; a text that fills its array has no
// terminator, and every reader stops at the first NUL or at the last cell.
// Arrays described as "text of at most N characters" get N + 1 cells, so that
// they always end in a NUL; arrays described by their cell count keep it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "platform/file_index_store.h"
#include "platform/random.h"
#include "platform/text_file.h"

namespace murlo {

class PackTrace;

// --- fixed-text helpers --------------------------------------------------

// Length of a text held in `cells`: up to the first NUL or the last cell.
template <std::size_t N>
constexpr std::size_t TextLength(const char (&cells)[N]) {
  std::size_t length = 0;
  while (length < N && cells[length] != '\0') ++length;
  return length;
}

// The text held in `cells` as a view (no copy).
template <std::size_t N>
constexpr std::string_view TextView(const char (&cells)[N]) {
  return std::string_view(cells, TextLength(cells));
}

// Assigns `text` to `cells`, cut at the array's size; a NUL follows when it
// fits. Cells after the NUL are left alone.
template <std::size_t N>
constexpr void AssignText(char (&cells)[N], std::string_view text) {
  std::size_t length = text.size() < N ? text.size() : N;
  for (std::size_t i = 0; i < length; ++i) cells[i] = text[i];
  if (length < N) cells[length] = '\0';
}

// Sets every cell to NUL.
template <std::size_t N>
constexpr void ClearText(char (&cells)[N]) {
  for (std::size_t i = 0; i < N; ++i) cells[i] = '\0';
}

// Upper-cases the letters a-z only; every other byte is left as it is.
constexpr char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// --- records ---------------------------------------------------------------

constexpr int kNameCells = 25;        // names of profiles, days and months
constexpr int kMaxUsers = 15;         // profile slots 0-14
constexpr int kDirectoryLength = 255; // programDirectory, languageDirectory
constexpr int kPathCells = 600;       // a directory, a base name and a suffix
constexpr int kTopicRows = 201;       // topic table rows 0-200
constexpr int kPatternCells = 79;     // topic pattern, reply pattern line
constexpr int kReplyRows = 101;       // ResponseBuffer rows 0-100
constexpr int kReplyCells = 79;       // a reply line of 78 characters and its NUL
constexpr int kInputCells = 81;       // 79 typed, one end mark, and the NUL
constexpr int kLanguageSlots = 20;    // LanguageList entries numbered 1-20
constexpr int kLogLineCells = 4096;   // a log line; a typed reply's is below 2 000

struct ColourScheme {
  uint8_t topMenuFore;
  uint8_t topMenuBack;
  uint8_t bottomMenuFore;
  uint8_t bottomMenuBack;
  uint8_t highlightFore;
  uint8_t highlightBack;
  uint8_t textFore;
  uint8_t chatterFore;
  uint8_t background;
  uint8_t editFore;
  uint8_t editBack;
  uint8_t editHighlightFore;
  uint8_t editHighlightBack;
};

struct Settings {
  int16_t respondDelay;  // minutes of silence before an idle remark
  int16_t typeRate;      // milliseconds of pause after each typed character
  ColourScheme colours;
  char programDirectory[kDirectoryLength + 1];  // plain prefix of data-file names
};

struct UserRecord {
  char firstName[kNameCells];
  char lastName[kNameCells];
  char chatterName[kNameCells];
  char city[kNameCells];
  char sex;  // 'M' or 'F'
  uint8_t age;
  char languageCode[3];  // at most 2 characters
};

struct UserTable {
  UserRecord users[kMaxUsers];
  uint8_t lastUser;     // slot of the last profile
  uint8_t currentUser;  // slot of the selected profile
};

struct ScreenFrame {
  char titleText[81];  // row 1
  char helpText[81];   // row 25
};

struct TopicEntry {
  char pattern[kPatternCells];
  char fileName[9];  // base name of the topic's reply files, at most 8 characters
};

struct LanguagePack {
  char weekdayNames[7][kNameCells];   // 0 = Sunday ... 6 = Saturday
  char monthNames[13][kNameCells];    // 1 = January ... 12 = December
  TopicEntry topics[kTopicRows];
  int16_t lastTopic;       // last row topic detection tests; -1 for an empty table
  int16_t statementCount;  // usable lines of the statement fallback file
  int16_t questionCount;   // ... of the question fallback file
  int16_t idleCount;       // ... of the idle remarks file
};

struct LanguageEntry {
  char code[3];   // at most 2 characters
  char name[16];  // at most 15 characters
};

struct LanguageList {
  LanguageEntry entries[kLanguageSlots + 1];  // numbered from 1; entries[0] unused
  int count;                                  // usable entries, 0-19
};

struct InputLine {
  char cells[kInputCells];  // the line, followed by a NUL
  int16_t length;           // characters in the line; also the text cursor's column
};

struct CaptureSlots {
  char numbered[10][79];  // words captured by #0 ... #9
  char starPhrase[160];   // phrase captured by *
  char barText[80];       // bar, hidden text of the last reply's bar code, bar
};

struct ResponseBuffer {
  char rows[kReplyRows][kReplyCells];
};

// Which data file ended the program, and how (FileFailure).
enum class FileFailureKind : uint8_t {
  kNone,
  kSettingsOpen,  // murlo.ini could not be opened
  kUsersOpen,     // murlo.dta could not be opened
  kUsersData,     // murlo.dta's profile list is not closed by "***"
  kPackOpen,      // a language pack file could not be opened
};

// The data file that ended the program, named again once the terminal is
// back, so that the person learns its full path and what to do.
struct FileFailure {
  FileFailureKind kind;
  int errorNumber;        // of the failed open; 0 for a data error
  char path[kPathCells];  // as the program opened it (relative to the current directory)
};

// What this program last read from or wrote to the settings file and the
// user file. A save holds the file as it is now against it, to tell the
// changes another program made meanwhile from this program's own.
struct SavedRecords {
  bool settingsKnown;
  Settings settings;
  bool usersKnown;
  UserTable users;  // users[0 ... lastUser]
  // For each slot of the user table: 1 + the slot in `users` of the profile
  // it holds (moved along with it when a deletion closes the list up), or 0
  // for a profile added since.
  uint8_t origins[kMaxUsers];
};

// The log line being put together: MURLO.LOG gets each line in one piece at
// its line end, so that it is never cut, nor mixed with another program's.
struct LogBuffer {
  char bytes[kLogLineCells];
  int16_t length;
  bool failed;  // a write failed and switched the log off; not reported yet
};

// NavCode values.
enum : uint8_t {
  kNavNone = 0,
  kNavEnter = 13,
  kNavEscape = 27,
  kNavLeft = 14,        // the user form or the conversation was left
  kNavUp = 56,          // Up in form mode
  kNavDown = 50,        // Down in form mode
  kNavClear = 67,       // 'C': clear the work window
  kNavMainMenu = 77,    // 'M': back to the main menu
};

struct ChatState {
  // Platform services (console with its backend, random generator) and the
  // one file handle that every data file but the log shares.
  Console console;
  RandomGenerator random;
  TextFile dataFile;
  // What is kept of the reply files between searches: their indexes.
  FileIndexStore fileIndexes;

  Settings settings;
  UserTable userTable;
  SavedRecords savedRecords;
  ScreenFrame screenFrame;
  LanguagePack languagePack;
  InputLine inputLine;
  CaptureSlots captureSlots;
  ResponseBuffer responseBuffer;
  uint8_t navCode;

  char languageDirectory[kDirectoryLength + 1];
  char activeLanguageCode[3];

  // Conversation.
  bool chatMode;
  char lineKind;  // 'N' statement or 'Q' question
  int16_t currentTopic;
  char replyFileName[9];
  bool replyFound;
  bool barMode;
  bool idleReply;
  bool logOn;
  LogBuffer logBuffer;
  char patternLine[80];   // scratch: the pattern line of the block being tested
  int64_t idleDeadline;   // elapsed-clock milliseconds at which an idle remark is due

  FileFailure fileFailure;

  // A tool watching the engine answer (conversation/pack_trace.h); null in the program.
  PackTrace* trace = nullptr;
};

}  // namespace murlo

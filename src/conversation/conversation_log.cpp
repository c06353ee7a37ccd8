// The conversation log MURLO.LOG in the program directory. Every call opens
// the file for appending, writes and closes it, so the file on disk is
// complete after each call, also when the program ends suddenly. Failures
// (a missing directory, a read-only file) are ignored: the conversation goes
// on and the person sees nothing of them.
#include "conversation/conversation_log.h"

#include <cstdio>

#include "chat_state.h"
#include "conversation/pack_trace.h"
#include "platform/text_file.h"
#include "records/data_file_path.h"

namespace murlo {

namespace {

constexpr std::size_t kLogTextLength = 255;

constexpr std::string_view kLogName = "MURLO.LOG";  // in the program directory

// The characters of a name up to its first NUL, at most its 25 cells.
std::string_view Name(const char (&cells)[kNameCells]) {
  return TextView(cells);
}

// Appends `text` and, when asked, a line end.
void Append(const ChatState& state, std::string_view text, bool lineEnd) {
  char path[kPathCells];
  DataFilePath(state, kLogName, path);
  OutputFile log;
  if (!log.OpenAppend(path)) return;
  log.Write(text.substr(0, kLogTextLength));
  if (lineEnd) log.WriteLineEnd();
  log.Close();
}

}  // namespace

void StartLog(ChatState& state) {
  char path[kPathCells];
  DataFilePath(state, kLogName, path);
  OutputFile log;
  if (!log.OpenAppend(path)) return;  // creates the file when missing
  const UserTable& table = state.userTable;
  static const UserRecord kNobody{};
  const UserRecord& user = table.currentUser < kMaxUsers ? table.users[table.currentUser] : kNobody;
  log.Write("---");
  log.WriteLineEnd();
  log.Write("User....: ");
  log.Write(Name(user.firstName));
  log.Write(" ");
  log.Write(Name(user.lastName));
  log.WriteLineEnd();
  log.Write("Pimra...: ");
  log.Write(Name(user.chatterName));
  log.WriteLineEnd();
  log.Write(".........");
  log.WriteLineEnd();
  log.Close();
}

void LogText(ChatState& state, std::string_view text) {
  if (state.trace) state.trace->Logged(text.substr(0, kLogTextLength));
  if (state.logOn) Append(state, text, false);
}

void LogLine(ChatState& state, std::string_view text) {
  if (state.trace) {
    state.trace->Logged(text.substr(0, kLogTextLength));
    state.trace->Logged("\r\n");
  }
  if (state.logOn) Append(state, text, true);
}

void LogNumber(ChatState& state, long number) {
  if (state.trace) {
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%ld\r\n", number);
    state.trace->Logged(std::string_view(digits, static_cast<std::size_t>(length)));
  }
  if (!state.logOn) return;
  char path[kPathCells];
  DataFilePath(state, kLogName, path);
  OutputFile log;
  if (!log.OpenAppend(path)) return;
  log.WriteNumber(number);
  log.WriteLineEnd();
  log.Close();
}

}  // namespace murlo

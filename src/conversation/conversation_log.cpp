// The conversation log MURLO.LOG in the program directory. Text is gathered
// in the state's log buffer and appended when its line ends: one open, one
// write and one close per line, so the file holds whole lines after each
// call, also when the program ends suddenly, and the lines of two programs
// logging to one file never mix. The person's line is held until the first
// line of its reply ends and goes out with it, so an exchange stays together.
// The bytes are those typed, piece by piece.
//
// A write that fails (a missing directory, a read-only or full disk) leaves
// nothing of its line in the file; it switches the log off and is reported
// once, at the next place where a line of the conversation begins.
#include "conversation/conversation_log.h"

#include <cstdio>

#include "chat_state.h"
#include "conversation/pack_trace.h"
#include "platform/text_file.h"
#include "records/data_file_path.h"
#include "screen/one_line_report.h"

namespace murlo {

namespace {

constexpr std::size_t kLogTextLength = 255;

constexpr std::string_view kLogName = "MURLO.LOG";  // in the program directory

static_assert(kLogLineCells <= OutputFile::kBufferSize, "a line goes out in one write");

// The characters of a name up to its first NUL, at most its 25 cells.
std::string_view Name(const char (&cells)[kNameCells]) {
  return TextView(cells);
}

// Appends the buffer to the log and empties it; a failure switches the log off.
void WriteBuffer(ChatState& state) {
  LogBuffer& buffer = state.logBuffer;
  char path[kPathCells];
  DataFilePath(state, kLogName, path);
  OutputFile log;
  bool written = log.OpenAppend(path);  // creates the file when missing
  if (written) {
    log.Write(std::string_view(buffer.bytes, static_cast<std::size_t>(buffer.length)));
    written = log.Close();
  }
  buffer.length = 0;
  if (!written) {
    state.logOn = false;
    buffer.failed = true;
  }
}

// Adds `text` to the line being gathered.
void Gather(ChatState& state, std::string_view text) {
  LogBuffer& buffer = state.logBuffer;
  for (char c : text) {
    // Far more than any line the program types; written out rather than lost.
    if (buffer.length == kLogLineCells) WriteBuffer(state);
    buffer.bytes[buffer.length++] = c;
  }
}

void EndLine(ChatState& state) {
  Gather(state, "\r\n");
  WriteBuffer(state);
}

}  // namespace

void StartLog(ChatState& state) {
  const UserTable& table = state.userTable;
  static const UserRecord kNobody{};
  const UserRecord& user = table.currentUser < kMaxUsers ? table.users[table.currentUser] : kNobody;
  state.logBuffer.length = 0;
  // The whole block in one write.
  for (std::string_view piece :
       {std::string_view("---\r\nUser....: "), Name(user.firstName), std::string_view(" "),
        Name(user.lastName), std::string_view("\r\nPimra...: "), Name(user.chatterName),
        std::string_view("\r\n.........\r\n")}) {
    Gather(state, piece);
  }
  WriteBuffer(state);
}

void LogText(ChatState& state, std::string_view text) {
  if (state.trace) state.trace->Logged(text.substr(0, kLogTextLength));
  if (state.logOn) Gather(state, text.substr(0, kLogTextLength));
}

void LogLine(ChatState& state, std::string_view text) {
  if (state.trace) {
    state.trace->Logged(text.substr(0, kLogTextLength));
    state.trace->Logged("\r\n");
  }
  if (!state.logOn) return;
  Gather(state, text.substr(0, kLogTextLength));
  EndLine(state);
}

void LogNumber(ChatState& state, long number) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%ld", number);
  const std::string_view text(digits, static_cast<std::size_t>(length));
  if (state.trace) {
    state.trace->Logged(text);
    state.trace->Logged("\r\n");
  }
  if (!state.logOn) return;
  Gather(state, text);
  EndLine(state);
}

void LogPersonLine(ChatState& state, std::string_view line) {
  if (state.trace) {
    state.trace->Logged("> ");
    state.trace->Logged(line);
    state.trace->Logged("\r\n");
  }
  if (!state.logOn) return;
  Gather(state, "> ");
  Gather(state, line);
  Gather(state, "\r\n");  // no write yet: the reply's first line end takes it along
}

void ReportLogFailure(ChatState& state) {
  if (!state.logBuffer.failed) return;
  state.logBuffer.failed = false;
  ReportOnOneLine(state, {"Could not write MURLO.LOG; the log is off. Press a key..."});
}

void FinishLog(ChatState& state) {
  if (state.logOn && state.logBuffer.length > 0) EndLine(state);
}

}  // namespace murlo

// The conversation log MURLO.LOG in the program directory: appended to only,
// a whole line at a time, so the file holds whole lines after every call.
#pragma once

#include <string_view>

namespace murlo {

struct ChatState;

// Creates the log if needed and appends the header block.
void StartLog(ChatState& state);
// While the log is on: append the text / the text and a line end / the
// number and a line end.
void LogText(ChatState& state, std::string_view text);
void LogLine(ChatState& state, std::string_view text);
void LogNumber(ChatState& state, long number);
// While the log is on: append "> ", the person's line and a line end. It goes
// out with the first line of the reply, so that an exchange is never split by
// another program's lines nor left half in the file.
void LogPersonLine(ChatState& state, std::string_view line);

// When a write of the log has failed since the last report (which switched
// the log off): reports it on one line at the cursor and waits for a key.
void ReportLogFailure(ChatState& state);

// The program ends: a line the log has begun (a reply cut short by the quit
// code or the break key) is written with a line end.
void FinishLog(ChatState& state);

}  // namespace murlo

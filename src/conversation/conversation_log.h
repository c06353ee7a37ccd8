// The conversation log MURLO.LOG in the program directory: appended to only,
// one open-write-close per call, so the file is complete after every call.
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

}  // namespace murlo

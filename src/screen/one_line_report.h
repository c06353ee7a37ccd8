// A report on one line that waits for a key before the program goes on: a
// save that failed, a log that could not be written. Waiting matters, as the
// screens redraw right after such a moment and would wipe the report at once.
#pragma once

#include <initializer_list>
#include <string_view>

namespace murlo {

struct ChatState;

// Writes the pieces of the text at the cursor, waits for a key (an extended
// key counts as one) and ends the line.
void ReportOnOneLine(ChatState& state, std::initializer_list<std::string_view> text);

}  // namespace murlo

// The report of a save that failed: the data stays in memory and the program
// goes on, but the person must see that the file was not written.
#pragma once

#include <string_view>

namespace murlo {

struct ChatState;

// Writes "Could not save <fileName>. Press a key..." on the current line of
// the window, waits for a key (an extended key counts as one) and ends the line.
void ReportSaveFailure(ChatState& state, std::string_view fileName);

// The same for a save that another program's changes made impossible:
// "<fileName> was changed meanwhile; your change was not saved. Press a key...".
void ReportChangedMeanwhile(ChatState& state, std::string_view fileName);

}  // namespace murlo

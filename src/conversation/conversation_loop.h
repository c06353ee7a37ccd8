// One conversation between the person and the computer chatter.
#pragma once

namespace murlo {

struct ChatState;

// Runs until Esc (navCode 14) or back-to-menu (navCode 77).
void RunConversation(ChatState& state);

// The two steps of the loop for a line read into inputLine, for tools that
// feed it lines without the line editor. FinishLine appends the end mark "."
// unless the line ends in ".", "?" or "!" (a line of at most 79 characters
// has cells for it and its NUL) and sets lineKind. AnswerLine answers a
// finished line with one reply and ends its log line; the loop calls it only
// for a line ended by Enter whose first character is not ".".
void FinishLine(ChatState& state);
void AnswerLine(ChatState& state);

}  // namespace murlo

// Line input: reads one line into inputLine with echo. In form mode Up and
// Down end the input; in a conversation (chatMode) the wait also runs the
// idle timer and the chat hot keys.
#pragma once

#include <cstdint>

namespace murlo {

struct ChatState;

// Returns by setting navCode: 13 Enter, 27 Esc, 56 Up / 50 Down (form mode),
// 67 Alt+C (also after the information screen and the log switch), 77 Alt+M.
void EditLine(ChatState& state, int16_t limit, uint8_t formMode);

}  // namespace murlo

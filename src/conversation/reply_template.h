// The reply template interpreter: picks one candidate row of the response
// buffer at random and types it, expanding its codes.
#pragma once

#include <cstdint>

namespace murlo {

struct ChatState;

// Types one of rows 0 ... candidateCount - 1 (candidateCount >= 1). May set
// navCode to 77 or 67 and return early, or end the program (quit code).
void TypeReply(ChatState& state, int16_t candidateCount);

}  // namespace murlo

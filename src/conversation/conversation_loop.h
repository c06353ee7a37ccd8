// One conversation between the person and the computer chatter.
#pragma once

namespace murlo {

struct ChatState;

// Runs until Esc (navCode 14) or back-to-menu (navCode 77).
void RunConversation(ChatState& state);

}  // namespace murlo

// The main menu: the list of profiles and the way into everything else.
#pragma once

namespace murlo {

struct ChatState;

// Returns when the person starts a conversation (languageDirectory set, chat
// frame drawn); Esc ends the program.
void RunMainMenu(ChatState& state);

}  // namespace murlo

// The user form: edits the profile at currentUser.
#pragma once

namespace murlo {

struct ChatState;

// On return the main menu's frame and prompt are back on the screen and
// currentUser is within 0 ... lastUser.
void RunUserForm(ChatState& state);

}  // namespace murlo

// The user form: edits the profile at currentUser.
#pragma once

namespace murlo {

struct ChatState;

// On return the main menu's frame and prompt are back on the screen and
// currentUser is within 0 ... lastUser. For a profile just added
// (`newProfile`), leaving with its four text fields all still empty saves
// nothing and returns false: the caller drops the profile again, so that
// no nameless profile is ever saved. True otherwise.
bool RunUserForm(ChatState& state, bool newProfile = false);

}  // namespace murlo

// The setup menu: colours, typing delay and reply delay.
#pragma once

namespace murlo {

struct ChatState;

// On return the main menu's frame and prompt are back on the screen.
void RunSetupMenu(ChatState& state);

}  // namespace murlo

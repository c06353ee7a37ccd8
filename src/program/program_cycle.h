// The program's entry into its own logic: the title screen, then the endless
// program cycle of menus and conversations.
#pragma once

namespace murlo {

struct ChatState;

// Never returns: every way out ends the program through ProgramExit.
[[noreturn]] void RunProgram(ChatState& state);

}  // namespace murlo

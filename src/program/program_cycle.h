// src/program: the top of the program; it calls every folder below it and
// nothing calls it but main.cpp and the tests.
//
// The program's entry into its own logic: the title screen, then the endless
// program cycle of menus and conversations.
#pragma once

namespace murlo {

struct ChatState;

// Never returns: every way out ends the program through ProgramExit.
[[noreturn]] void RunProgram(ChatState& state);

}  // namespace murlo

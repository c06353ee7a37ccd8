// src/screen: the screen services every layer above calls.
//
// The program's exits.
#pragma once

namespace murlo {

struct ChatState;

// Ends the program with `code`: shows the screen as it stands and unwinds to
// the entry, which restores the terminal.
[[noreturn]] void EndProgram(ChatState& state, int code);

// The common exit of the main menu and the quit code: whole-screen window,
// light grey on black, screen cleared, exit code 1.
[[noreturn]] void LeaveProgram(ChatState& state);

}  // namespace murlo

// src/screen: the screen services every layer above calls.
//
// The program's exits.
#pragma once

#include <cstdint>

namespace murlo {

struct ChatState;
enum class FileFailureKind : uint8_t;

// Ends the program with `code`: shows the screen as it stands and unwinds to
// the entry, which restores the terminal.
[[noreturn]] void EndProgram(ChatState& state, int code);

// Ends the program with exit code 1 after a data file's message: notes the
// file in fileFailure, so that the entry names it again after the terminal
// is restored, and keeps the screen's text for the person to read.
[[noreturn]] void EndProgramOnFile(ChatState& state, FileFailureKind kind, const char* path,
                                   int errorNumber);

// The common exit of the main menu and the quit code: whole-screen window,
// light grey on black, screen cleared, exit code 1.
[[noreturn]] void LeaveProgram(ChatState& state);

}  // namespace murlo

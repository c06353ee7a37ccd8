// src/program: the top of the program, which calls every folder below it.
//
// The title screen, drawn over whatever the screen shows at start.
#pragma once

namespace murlo {

struct ChatState;

// Writes the title box; leaves the colours light grey on black.
void ShowTitleScreen(ChatState& state);

}  // namespace murlo

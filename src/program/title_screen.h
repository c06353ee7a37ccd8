// The title screen, drawn over whatever the screen shows at start.
#pragma once

#include <string_view>

namespace murlo {

struct ChatState;

// The program's full name with its version, and the rights line; the
// information screen of a conversation shows the rights line too.
inline constexpr std::string_view kProgramNameLine = " Murlo 1.0b, the text-mode chatter";
inline constexpr std::string_view kRightsLine = " (c) 2026 the Murlo developers";

// Writes the title box; leaves the colours light grey on black.
void ShowTitleScreen(ChatState& state);

}  // namespace murlo

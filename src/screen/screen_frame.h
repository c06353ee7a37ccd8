// src/screen: the screen services every layer above calls.
//
// The frame of every screen after the title: title bar (row 1), help bar
// (row 25) and the work window (rows 3-23) in which all other output happens.
#pragma once

#include <string_view>

namespace murlo {

struct ChatState;

// Sets titleText and helpText (each cut at 80 characters).
void SetFrameTexts(ChatState& state, std::string_view title, std::string_view help);

// Draws the whole frame from titleText, helpText and the colour scheme.
// Afterwards the window is the work window, the cursor at its top-left and
// the colours (textFore, background).
void DrawFrame(ChatState& state);

}  // namespace murlo

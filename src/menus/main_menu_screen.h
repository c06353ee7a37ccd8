// The main menu's screen: its frame texts and the prompt above the list.
// The main menu draws it on entry and after a deletion; the user form and the
// setup menu put it back before they return, so the menu only redraws its list.
#pragma once

#include <string_view>

namespace murlo {

struct ChatState;

inline constexpr std::string_view kMainMenuTitle = " Main Menu";
// 79 characters: the bottom-right cell of the screen is never written.
inline constexpr std::string_view kMainMenuHelp =
    " INS: add user   DEL: delete user   ALT+E: edit user   ALT+S: setup   ESC: exit";
inline constexpr std::string_view kPickUserPrompt = "   Please pick a user:";
// The list starts on this row of the work window, below the prompt.
inline constexpr int kUserListRow = 3;

// Sets titleText and helpText to the main menu's.
void SetMainMenuFrameTexts(ChatState& state);

// What the user form and the setup menu leave behind: the main menu's frame,
// the prompt in (chatterFore, background), then (textFore, background).
void RestoreMainMenuScreen(ChatState& state);

}  // namespace murlo

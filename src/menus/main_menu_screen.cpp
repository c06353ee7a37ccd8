// The main menu's frame and prompt, restored by the screens that run inside it.
#include "menus/main_menu_screen.h"

#include "chat_state.h"
#include "screen/colour_pair.h"
#include "screen/screen_frame.h"

namespace murlo {

void SetMainMenuFrameTexts(ChatState& state) {
  SetFrameTexts(state, kMainMenuTitle, kMainMenuHelp);
}

void RestoreMainMenuScreen(ChatState& state) {
  const ColourScheme& colours = state.settings.colours;
  SetMainMenuFrameTexts(state);
  DrawFrame(state);
  SetColourPair(state, colours.chatterFore, colours.background);
  state.console.Write(kPickUserPrompt);
  SetColourPair(state, colours.textFore, colours.background);
}

}  // namespace murlo

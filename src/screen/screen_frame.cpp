// DrawFrame. Help texts are 79 characters, so the bottom-right cell is never
// written: writing it would wrap past the last row and scroll the screen.
#include "screen/screen_frame.h"

#include "chat_state.h"
#include "screen/colour_pair.h"

namespace murlo {

void SetFrameTexts(ChatState& state, std::string_view title, std::string_view help) {
  AssignText(state.screenFrame.titleText, title);
  AssignText(state.screenFrame.helpText, help);
}

void DrawFrame(ChatState& state) {
  const ColourScheme& colours = state.settings.colours;
  Console& console = state.console;
  console.SetWindow(1, 1, 80, 25);
  SetColourPair(state, colours.textFore, colours.background);
  console.ClearWindow();
  SetColourPair(state, colours.topMenuFore, colours.topMenuBack);
  console.ClearToEndOfLine();
  console.Write(TextView(state.screenFrame.titleText).substr(0, 80));
  console.MoveCursor(1, 25);
  SetColourPair(state, colours.bottomMenuFore, colours.bottomMenuBack);
  console.ClearToEndOfLine();
  console.Write(TextView(state.screenFrame.helpText).substr(0, 80));
  SetColourPair(state, colours.textFore, colours.background);
  console.SetWindow(1, 3, 80, 23);
}

}  // namespace murlo

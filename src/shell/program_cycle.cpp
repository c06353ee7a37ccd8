// Title screen, then the program cycle. Each turn reads the settings and the
// users afresh, so changes made outside the program while a conversation ran
// are in effect when the main menu comes back.
#include "shell/program_cycle.h"

#include "chat_state.h"
#include "shell/colour_pair.h"
#include "shell/leave_program.h"
#include "shell/title_screen.h"

namespace murlo {

void RunProgram(ChatState& state) {
  ShowTitleScreen(state);
  SetColourPair(state, 7, 0);
  uint8_t key = state.console.ReadKey();
  if (key == 27) {
    SetColourPair(state, 7, 0);
    state.console.ClearWindow();
    EndProgram(state, 1);
  }
  // The stages of a turn land with their subsystems; until then the cycle
  // ends after the title screen.
  EndProgram(state, 1);
}

}  // namespace murlo

// Title screen, then the program cycle. Each turn reads the settings and the
// users afresh, so changes made outside the program while a conversation ran
// are in effect when the main menu comes back.
#include "shell/program_cycle.h"

#include "chat_state.h"
#include "conversation/conversation_loop.h"
#include "language/language_pack.h"
#include "menus/main_menu.h"
#include "records/settings_file.h"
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
  for (;;) {
    LoadSettings(state);
    RunMainMenu(state);
    LoadLanguagePack(state);
    RunConversation(state);
    state.chatMode = false;
  }
}

}  // namespace murlo

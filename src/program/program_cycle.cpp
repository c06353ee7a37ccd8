// Title screen, then the program cycle. Each turn reads the settings and the
// users afresh, so changes made outside the program while a conversation ran
// are in effect when the main menu comes back.
#include "program/program_cycle.h"

#include "chat_state.h"
#include "conversation/conversation_log.h"
#include "conversation/conversation_loop.h"
#include "language/language_pack.h"
#include "menus/main_menu.h"
#include "program/title_screen.h"
#include "records/settings_file.h"
#include "screen/colour_pair.h"
#include "screen/leave_program.h"

namespace murlo {

void RunProgram(ChatState& state) {
  ShowTitleScreen(state);
  SetColourPair(state, 7, 0);
  uint8_t key = state.console.WaitForKeyPress();
  if (key == 27) {
    SetColourPair(state, 7, 0);
    state.console.ClearWindow();
    EndProgram(state, 1);
  }
  try {
    for (;;) {
      LoadSettings(state);
      RunMainMenu(state);
      LoadLanguagePack(state);
      RunConversation(state);
      state.chatMode = false;
    }
  } catch (const ProgramExit&) {
    FinishLog(state);  // a reply cut short by the quit code or the break key
    throw;
  }
}

}  // namespace murlo

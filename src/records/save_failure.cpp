// Waiting for a key matters: the menus redraw their screen right after a
// save, which would otherwise wipe the report before anyone could read it.
#include "records/save_failure.h"

#include "chat_state.h"

namespace murlo {

void ReportSaveFailure(ChatState& state, std::string_view fileName) {
  Console& console = state.console;
  console.Write("Could not save ");
  console.Write(fileName);
  console.Write(". Press a key...");
  if (console.ReadKey() == 0) console.ReadKey();
  console.WriteLineEnd();
}

}  // namespace murlo

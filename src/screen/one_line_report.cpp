// The one-line report (see one_line_report.h).
#include "screen/one_line_report.h"

#include "chat_state.h"

namespace murlo {

void ReportOnOneLine(ChatState& state, std::initializer_list<std::string_view> text) {
  Console& console = state.console;
  for (std::string_view piece : text) console.Write(piece);
  console.WaitForKeyPress();
  console.WriteLineEnd();
}

}  // namespace murlo

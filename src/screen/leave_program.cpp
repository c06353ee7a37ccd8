// Exits go through an exception so that the entry (or a test) sees the code
// and the terminal is restored on the way out.
#include "screen/leave_program.h"

#include "chat_state.h"
#include "screen/colour_pair.h"

namespace murlo {

void EndProgram(ChatState& state, int code) {
  state.dataFile.Close();
  state.console.Present();
  throw ProgramExit{code};
}

void EndProgramOnFile(ChatState& state, FileFailureKind kind, const char* path, int errorNumber) {
  FileFailure& failure = state.fileFailure;
  failure.kind = kind;
  failure.errorNumber = errorNumber;
  AssignText(failure.path, path);
  EndProgram(state, 1);
}

void LeaveProgram(ChatState& state) {
  state.console.SetWindow(1, 1, 80, 25);
  SetColourPair(state, 7, 0);
  state.console.ClearWindow();
  EndProgram(state, 1);
}

}  // namespace murlo

// The program's entry: takes over the terminal, runs the program, and hands
// the terminal back on every way out. Everything else lives in the libraries.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "chat_state.h"
#include "platform/terminal_backend.h"
#include "program/program_cycle.h"

namespace {
// Static: the state is far too large for the stack.
murlo::ChatState state;
}  // namespace

int main() {
  // Past a file-size limit a write must fail, as on a full disk (the saves
  // report it), not kill the program with the terminal still taken over.
  std::signal(SIGXFSZ, SIG_IGN);
  murlo::TerminalBackend backend;
  std::string problem;
  if (!backend.Open(problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  state.console.SetBackend(&backend);
  int code = 1;
  try {
    murlo::RunProgram(state);
  } catch (const murlo::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::exception& error) {
    backend.Close(state.console.screen());
    std::fprintf(stderr, "murlo: internal error: %s\n", error.what());
    return 1;
  }
  backend.Close(state.console.screen());
  return code;
}

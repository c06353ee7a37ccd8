// The program's entry: reads the command line, finds the directory to run
// in, takes over the terminal, runs the program, and hands the terminal back
// on every way out. Everything else lives in the libraries.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "chat_state.h"
#include "platform/output_failure.h"
#include "platform/terminal_backend.h"
#include "program/command_line.h"
#include "program/data_directory.h"
#include "program/exit_report.h"
#include "program/program_cycle.h"

namespace {

// Static: the state is far too large for the stack.
murlo::ChatState state;

int FailToStart(const std::string& problem) {
  std::fprintf(stderr, "%s\n", problem.c_str());
  return murlo::kStartFailureCode;
}

// --help, --version and a wrong command line: no terminal needed.
int AnswerCommandLine(const murlo::CommandLine& line) {
  using Action = murlo::CommandLine::Action;
  errno = 0;
  if (line.action == Action::kHelp) {
    const std::string text =
        murlo::HelpText(murlo::PersonalDataDirectory(), murlo::OwnSampleDirectory());
    std::fputs(text.c_str(), stdout);
  } else if (line.action == Action::kVersion) {
    std::fputs(murlo::VersionText().c_str(), stdout);
  } else {
    std::fprintf(stderr, "murlo: %s\n%s", line.error.c_str(), murlo::UsageText().data());
    return murlo::kStartFailureCode;
  }
  // Output that did not arrive (a full disk, a closed pipe) is no success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s\n", murlo::OutputFailureLine("murlo", errno).c_str());
    return 1;
  }
  return 0;
}

// Makes the data directory when it is new and goes into the chosen one.
bool EnterDirectory(const murlo::DataDirectoryChoice& choice, std::string& problem) {
  if (choice.needsSetUp && !murlo::SetUpDataDirectory(choice.directory, choice.sample, problem))
    return false;
  if (!choice.directory.empty() && ::chdir(choice.directory.c_str()) != 0) {
    problem = "murlo: cannot go into " + choice.directory + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string CurrentDirectory() {
  char path[PATH_MAX];
  return ::getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string(".");
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write must fail, as on a full disk (the saves
  // report it), not kill the program with the terminal still taken over.
  std::signal(SIGXFSZ, SIG_IGN);
  const murlo::CommandLine line = murlo::ParseCommandLine(argc, argv);
  if (line.action != murlo::CommandLine::Action::kRun) return AnswerCommandLine(line);
  const murlo::DataDirectoryChoice choice = murlo::ChooseDataDirectory(line.directory);
  if (!choice.problem.empty()) return FailToStart(choice.problem);

  murlo::TerminalBackend backend;
  std::string problem;
  if (!backend.Open(problem)) return FailToStart(problem);
  if (!EnterDirectory(choice, problem)) {
    backend.Close();
    return FailToStart(problem);
  }
  state.console.SetBackend(&backend);
  int code = 1;
  try {
    murlo::RunProgram(state);
  } catch (const murlo::ProgramExit& exit) {
    code = exit.code;
  } catch (const std::exception& error) {
    backend.Close();
    std::fprintf(stderr, "murlo: internal error: %s\n", error.what());
    return 1;
  }
  // A data file's message stays on the screen for the person to read; any
  // other way out gives the shell's screen back as it was.
  std::string notes = murlo::FileFailureLine(state.fileFailure, CurrentDirectory());
  if (!notes.empty()) notes += '\n';
  if (choice.needsSetUp)
    notes += murlo::DataDirectoryMadeLine(choice.directory, choice.sample) + '\n';
  const bool keepScreen = state.fileFailure.kind != murlo::FileFailureKind::kNone;
  backend.Close(keepScreen ? &state.console.screen() : nullptr, notes);
  return code;
}

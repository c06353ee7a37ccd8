// src/program: the top of the program, which calls every folder below it.
//
// The command line: `murlo [DIR]`, `murlo --help`, `murlo --version`. What
// they print goes to standard output and needs no terminal; a wrong command
// line gets one line of error and the usage on standard error.
#pragma once

#include <string>
#include <string_view>

namespace murlo {

// The exit code of a program that could not start: a wrong command line, no
// usable terminal, no data directory. The program's own ways out are 1.
inline constexpr int kStartFailureCode = 2;

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::string directory;  // kRun: the DIR operand, empty when none was given
  std::string error;      // kUsageError: what was wrong, one line
};

// Reads argv[1 ...]. "--" ends the options, so a DIR may begin with "-".
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The two usage lines.
std::string_view UsageText();
// The whole of --help; `dataDirectory` is this person's data directory (empty
// when none can be found) and `sampleDirectory` the bundled sample data.
std::string HelpText(std::string_view dataDirectory, std::string_view sampleDirectory);
// The line of --version.
std::string VersionText();

}  // namespace murlo

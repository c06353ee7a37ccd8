// The command line (see command_line.h). Options are few, so they are read by
// hand: a table would hold two rows.
#include "program/command_line.h"

#include "screen/product.h"

namespace murlo {

namespace {

// Turns the program's arguments into one CommandLine value and builds the texts that answer
// --help, --version and a wrong command line. Nothing here prints, exits or looks at the disk: the
// caller acts on the returned action, and a directory name is passed on unchecked. The usage lines
// are shared, so the help text begins with the same words that UsageText returns.
constexpr std::string_view kUsage =
    "usage: murlo [DIR]\n"
    "       murlo --help | --version\n";

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool optionsEnded = false;
  int operands = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Only the first "--" is dropped; after it every argument is an operand, so "-- --" gives the
    // directory "--".
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      // Help is answered at once, whatever follows it.
      return CommandLine{CommandLine::Action::kHelp, {}, {}};
    } else if (!optionsEnded && argument == "--version") {
      // The scan goes on, so a later --help still wins, and a later unknown option or second
      // operand still turns the result into a usage error.
      line.action = CommandLine::Action::kVersion;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      // A lone "-" has size 1, so it does not come here but counts as a directory name.
      return CommandLine{
          CommandLine::Action::kUsageError, {}, "unknown option '" + std::string(argument) + "'"};
    } else if (++operands > 1) {
      // The first operand is never empty by now, as an empty one returns below, so both names can
      // be quoted.
      return CommandLine{CommandLine::Action::kUsageError,
                         {},
                         "more than one directory given ('" + line.directory + "', '" +
                             std::string(argument) + "')"};
    } else if (argument.empty()) {
      // An empty directory means that none was given, so an empty operand must be refused here or
      // it would pass for a missing one.
      return CommandLine{CommandLine::Action::kUsageError, {}, "the directory name is empty"};
    } else {
      line.directory = argument;
    }
  }
  return line;
}

std::string_view UsageText() {
  // The view points at a string literal, so it stays valid for the whole run.
  return kUsage;
}

std::string HelpText(std::string_view dataDirectory, std::string_view sampleDirectory) {
  std::string text(kUsage);
  text +=
      "\n"
      "Murlo, the full-screen text-mode chatter (a terminal of 80 x 25 or more).\n"
      "\n"
      "Where it runs: in DIR when one is given; otherwise in the current\n"
      "directory when it holds murlo.ini; otherwise in your data directory,\n"
      "${XDG_DATA_HOME:-~/.local/share}/murlo/, made from the sample data the\n"
      "first time.\n";
  // Both labels are padded to 23 characters, so that the two paths line up.
  if (!dataDirectory.empty()) {
    text += "  your data directory: ";
    text += dataDirectory;
    text += '\n';
  }
  if (!sampleDirectory.empty()) {
    text += "  the sample data:     ";
    text += sampleDirectory;
    text += '\n';
  }
  text +=
      "\n"
      "Files (plain text, CR LF, code page 437):\n"
      "  murlo.ini   in the directory Murlo runs in: delays, colours, and on its\n"
      "              last line the program directory (empty: the same directory)\n"
      "and in that program directory:\n"
      "  murlo.dta   the profiles\n"
      "  murlo.lan   the languages and the directories of their packs\n"
      "  MURLO.LOG   the conversation log (Alt+L switches it on and off)\n"
      "\n"
      "Environment: XDG_DATA_HOME, HOME, TERM, NO_COLOR (no colours), and the\n"
      "locale (LC_ALL, LC_CTYPE, LANG) for the character set of the terminal.\n"
      "\n"
      "Exit status: 1 when Murlo ends itself (Esc, a reply that quits, a data file\n"
      "that cannot be read), 255 after Ctrl-C, 2 when it cannot start.\n"
      "\n"
      "See murlo(1), and murlo-pack(1) for writing language packs.\n";
  return text;
}

std::string VersionText() {
  std::string text = "murlo ";
  text += kVersion;
  text += '\n';
  return text;
}

}  // namespace murlo

// Dispatching murlo-pack's commands (see pack_tool.h).
#include "pack_tool.h"

#include <istream>
#include <ostream>

#include "arguments.h"
#include "pack_ask.h"
#include "pack_check.h"
#include "pack_compare.h"
#include "pack_convert.h"
#include "program_check.h"
#include "screen/product.h"
#include "text_encoding.h"
#include "transcript_replay.h"

namespace murlo::tools {

// Holds the help text and the switch that hands a parsed command line to the function for its
// command. RunPackTool has ParseArguments fill a ToolArguments first and runs nothing when that
// fails. The command functions get the parsed arguments and the output streams, ask also the input
// stream, and the number they return becomes the exit code unchanged. The help text is written by
// hand, so a changed command, option or default has to be changed here too.
const char kHelpText[] =
    "murlo-pack: tools for people who write Murlo language packs\n"
    "\n"
    "usage:\n"
    "  murlo-pack --help | --version\n"
    "  murlo-pack check DIR CODE\n"
    "      Check the language pack CODE in directory DIR; one line per finding,\n"
    "      file:line: error|warning: message, then a summary with the free topic\n"
    "      rows. Keywords are checked against the language's word list (en, de);\n"
    "      warnings named in DIR/murlo-pack.allow are left out. Exit code 1 when\n"
    "      there is an error.\n"
    "  murlo-pack check --program DIR\n"
    "      Check murlo.ini, murlo.dta and murlo.lan of a program directory and\n"
    "      every language pack that murlo.lan names.\n"
    "  murlo-pack check --compare DIR1 CODE1 DIR2 CODE2\n"
    "      Warn about topics and reply files that one pack has and the other lacks.\n"
    "  murlo-pack ask DIR CODE [options] [--explain]\n"
    "      Read the person's lines from stdin and print each with the chatter's\n"
    "      reply, as the program types it, in the log's format (\"> \" and the line,\n"
    "      two blanks and the reply). --explain adds \"# \" lines saying how each\n"
    "      reply was found.\n"
    "  murlo-pack test DIR CODE TRANSCRIPT... [options]\n"
    "      Replay transcripts (ask's output or a MURLO.LOG) and report, by file and\n"
    "      line, every reply the pack can no longer give. Exit code 1 on a failure.\n"
    "  murlo-pack convert --to-cp437|--to-utf8 FILE...\n"
    "      Convert pack files between UTF-8 and CP437, with CR LF line ends.\n"
    "\n"
    "options of ask and test:\n"
    "  --name FIRST LAST     the person (default: Sam Taylor; test: the log's header)\n"
    "  --sex M|F             default F\n"
    "  --age N               default 30\n"
    "  --city CITY           default Springfield\n"
    "  --chatter NAME        the chatter's name (default: Murlo; test: the log's header)\n"
    "  --clock \"YYYY-MM-DD hh:mm:ss\"\n"
    "                        the clock of the first line; one second more per line\n"
    "  --seed N              vary the random picks, repeatably\n"
    "  --cp437               read and print CP437 bytes instead of UTF-8\n"
    "With --clock or --seed every run gives the same replies; without both the\n"
    "local time is used, as the program uses it.\n"
    "\n"
    "exit codes: 0 success, 1 errors or failed exchanges, 2 wrong usage\n";

// Exit code 2 does not come from the parser alone: RunCompare, for one, returns it for a bad
// language code.
int RunPackTool(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                std::ostream& err) {
  ToolArguments parsed;
  std::string error;
  if (!ParseArguments(arguments, parsed, error)) {
    err << "murlo-pack: " << VisibleControls(error) << '\n';  // it may quote an argument
    return 2;
  }
  // There is no default case, so a compiler that checks switches over enums can point out a
  // Command without one.
  switch (parsed.command) {
    // Help that was asked for goes to out with exit code 0; a usage error prints its message to
    // err without this text.
    case Command::kHelp:
      out << kHelpText;
      return 0;
    case Command::kVersion:
      out << "murlo-pack " << kVersion << '\n';
      return 0;
    case Command::kCheck:
      return RunCheck(parsed, out, err);
    // The three forms of check are separate commands by now, so RunCheck need not look for
    // --program or --compare.
    case Command::kCheckProgram:
      return RunProgramCheck(parsed, out, err);
    case Command::kCompare:
      return RunCompare(parsed, out, err);
    case Command::kAsk:
      return RunAsk(parsed, in, out, err);
    case Command::kTest:
      return RunTranscriptTest(parsed, out, err);
    case Command::kConvert:
      return RunConvert(parsed, out, err);
  }
  // Reached only when command holds a value that has no case above; it counts as wrong usage.
  return 2;
}

}  // namespace murlo::tools

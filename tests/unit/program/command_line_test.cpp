// The command line: what each shape of it asks for.
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace murlo {
namespace {

// Checks what the parser makes of typed arguments: the action, the directory and the error text,
// then the help and version texts. The table test sends each row through Parse, which puts the
// program name in front as a real argument list has it, so rows hold only what a person types. The
// second test calls the text functions directly and shares no state with the first.
CommandLine Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "murlo");
  // No null pointer follows the last element here, so the count alone marks the end.
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// An unknown option before --help wins over it, and after -- even --help is a directory name.
TEST(CommandLine, EachShapeAndWhatItAsksFor) {
  using Action = CommandLine::Action;
  struct Case {
    std::vector<const char*> arguments;
    Action action;
    const char* directory;
    const char* error;
  } cases[] = {
      {{}, Action::kRun, "", ""},
      {{"data"}, Action::kRun, "data", ""},
      {{"--", "-odd"}, Action::kRun, "-odd", ""},
      {{"-"}, Action::kRun, "-", ""},
      {{"--help"}, Action::kHelp, "", ""},
      {{"-h"}, Action::kHelp, "", ""},
      {{"data", "--bogus", "--help"}, Action::kUsageError, "", "unknown option '--bogus'"},
      {{"data", "--help"}, Action::kHelp, "", ""},
      {{"--version"}, Action::kVersion, "", ""},
      {{"--", "--help"}, Action::kRun, "--help", ""},
      {{"--colour"}, Action::kUsageError, "", "unknown option '--colour'"},
      {{"-x"}, Action::kUsageError, "", "unknown option '-x'"},
      {{"a", "b"}, Action::kUsageError, "", "more than one directory given ('a', 'b')"},
      {{""}, Action::kUsageError, "", "the directory name is empty"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets make an empty argument visible in a failure message, as [].
    for (const char* argument : c.arguments) shown += std::string(" [") + argument + "]";
    const CommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.directory, c.directory) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

TEST(CommandLine, HelpSaysWhereTheDataIsAndVersionIsTheScreens) {
  const std::string help = HelpText("/home/a/.local/share/murlo/", "/usr/share/murlo/");
  // A search backwards from position 0 can only match at the very start, so the help must open
  // with the usage text.
  EXPECT_EQ(help.rfind(UsageText(), 0), 0u) << help;
  EXPECT_NE(help.find("/home/a/.local/share/murlo/"), std::string::npos) << help;
  EXPECT_NE(help.find("/usr/share/murlo/"), std::string::npos) << help;
  EXPECT_NE(help.find("murlo(1)"), std::string::npos) << help;
  for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    // The newline itself is not counted: a line of 79 bytes passes, one of 80 fails.
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  }
  EXPECT_EQ(VersionText(), "murlo 1.0b\n");  // the version the title screen shows
}

}  // namespace
}  // namespace murlo

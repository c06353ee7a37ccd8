// The command line: which command lines parse, and the one-line message of
// those that do not (exit code 2 from the tool).
#include "arguments.h"

#include <gtest/gtest.h>

#include "pack_fixture.h"

namespace murlo::tools {
namespace {

// One command line without the program's name, and what the parser should make of it.
struct Line {
  std::vector<std::string> arguments;
  bool parses;
  const char* error;  // a part of the message when it does not
};

// Several rows sit right at a limit. An age of 256 is one past the largest allowed, 29 February
// passes in 2024 but not in 2023, which is no leap year, and hour 24 is refused although 23:59:59
// passes.
const Line kLines[] = {
    {{"check", "dir", "en"}, true, ""},
    {{"check", "--program", "dir"}, true, ""},
    {{"check", "--compare", "a", "en", "b", "de"}, true, ""},
    {{"ask", "dir", "en", "--name", "Ann", "Lee", "--sex", "m", "--age", "7", "--explain"},
     true,
     ""},
    {{"test", "dir", "en", "t1", "t2", "--seed", "3", "--clock", "2024-02-29 23:59:59"}, true, ""},
    {{"convert", "--to-utf8", "a", "b"}, true, ""},
    {{}, false, "no command given"},
    {{"chat"}, false, "unknown command \"chat\""},
    {{"check", "dir"}, false, "usage: murlo-pack check DIR CODE"},
    {{"check", "dir", "en", "more"}, false, "usage: murlo-pack check DIR CODE"},
    {{"check", "dir", "--program"}, false, "--program comes right after check"},
    {{"test", "dir", "en"}, false, "usage: murlo-pack test DIR CODE TRANSCRIPT"},
    {{"convert", "a"}, false, "convert needs --to-cp437 or --to-utf8"},
    {{"check", "dir", "en", "--seed", "1"}, false, "--seed is an option of ask and test"},
    {{"test", "dir", "en", "t", "--explain"}, false, "--explain is an option of ask"},
    {{"ask", "dir", "en", "--name", "Ann"}, false, "--name needs a first and a last name"},
    {{"ask", "dir", "en", "--sex", "X"}, false, "--sex takes M or F"},
    {{"ask", "dir", "en", "--age", "256"}, false, "--age takes a whole number 0-255"},
    {{"ask", "dir", "en", "--seed", "-1"}, false, "--seed takes a whole number"},
    {{"ask", "dir", "en", "--clock", "2023-02-29 10:00:00"}, false, "--clock takes"},
    {{"ask", "dir", "en", "--clock", "2024-01-01 24:00:00"}, false, "--clock takes"},
    {{"ask", "dir", "en", "--clock"}, false, "--clock needs a value"},
    {{"ask", "dir", "en", "--colour"}, false, "unknown option --colour"},
};

TEST(ArgumentsTest, ParsesOrExplains) {
  for (const Line& line : kLines) {
    // Both are new for each line, so no value or message of an earlier line can carry over.
    ToolArguments parsed;
    std::string error;
    EXPECT_EQ(ParseArguments(line.arguments, parsed, error), line.parses)
        << ::testing::PrintToString(line.arguments) << " " << error;
    // Only a part of the message is compared, so the rest of its wording may change. Lines that
    // parse have no message to check.
    if (!line.parses) {
      EXPECT_NE(error.find(line.error), std::string::npos) << error;
    }
  }
}

// Covers values that could be lost or changed on the way: the empty last name counts as given, the
// small "m" is stored as 'M', and the clock also takes a "T" between date and time.
TEST(ArgumentsTest, KeepsTheValuesGiven) {
  ToolArguments parsed;
  std::string error;
  // ASSERT ends the test when parsing fails, so the values below are not dereferenced unless they
  // were filled in. The seed is 2^64 - 1, the largest that 64 bits hold.
  ASSERT_TRUE(ParseArguments({"ask", "dir", "en", "--name", "Ann", "", "--sex", "m", "--age", "7",
                              "--city", "Rome", "--chatter", "Bo", "--clock", "2024-05-06T07:08:09",
                              "--seed", "18446744073709551615", "--cp437"},
                             parsed, error))
      << error;
  EXPECT_EQ(parsed.command, Command::kAsk);
  EXPECT_EQ(parsed.operands, (std::vector<std::string>{"dir", "en"}));
  EXPECT_EQ(*parsed.profile.firstName, "Ann");
  EXPECT_EQ(*parsed.profile.lastName, "");
  EXPECT_EQ(*parsed.profile.sex, 'M');
  EXPECT_EQ(*parsed.profile.age, 7);
  EXPECT_EQ(*parsed.profile.city, "Rome");
  EXPECT_EQ(*parsed.profile.chatterName, "Bo");
  EXPECT_EQ(parsed.clock->hour, 7);
  EXPECT_EQ(parsed.clock->second, 9);
  EXPECT_EQ(*parsed.seed, 18446744073709551615ULL);
  EXPECT_TRUE(parsed.cp437);
}

// Runs the whole tool, because the exit code and the choice of output stream are not visible from
// the parser alone.
TEST(ArgumentsTest, HelpAndUsageErrorsThroughTheTool) {
  testing::ToolRun help = testing::RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, kHelpText);
  testing::ToolRun wrong = testing::RunTool({"ask", "dir"});
  EXPECT_EQ(wrong.code, 2);
  // CODE is missing, so the usage of that one command is expected, compared in full with the
  // tool's prefix and the closing line feed.
  EXPECT_EQ(wrong.err, "murlo-pack: usage: murlo-pack ask DIR CODE [options]\n");
}

}  // namespace
}  // namespace murlo::tools

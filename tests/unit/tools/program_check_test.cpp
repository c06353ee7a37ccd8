// check --program: a program directory made of the sample's data files and
// the fixture pack; one fault at a time in murlo.ini, murlo.dta, murlo.lan.
#include "program_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "findings.h"
#include "pack_fixture.h"

namespace murlo::tools {
namespace {

using murlo::testing::Crlf;
using murlo::testing::ReadFile;
using murlo::testing::TempDir;
using murlo::testing::WriteFile;

const char kSettings[] =
    "Reaction delay (min)...: 5\n"
    "Pimra Type Rate........: 50\n"
    "\n"
    "Foreground Colors.......\n"
    "Top menu...............: 15\n"
    "Bottom menu............: 15\n"
    "Text...................: 7\n"
    "Computer chatter.......: 14\n"
    "Highlight..............: 15\n"
    "Edit...................: 0\n"
    "Edit highlight.........: 15\n"
    "\n"
    "Background Colors.......\n"
    "Top menu...............: 1\n"
    "Bottom menu............: 1\n"
    "Background.............: 0\n"
    "Highlight..............: 4\n"
    "Edit...................: 7\n"
    "Edit highlight.........: 2\n"
    "\n"
    "Murlo directory........: \n";

const char kUsers[] =
    "First Name.......: Anna\n"
    "Last Name........: Lee\n"
    "Chatter..........: Murlo\n"
    "City.............: Oslo\n"
    "Male/Female......: F\n"
    "Age..............: 42\n"
    "Language.........: en\n"
    "***\n";

// One language in two lines, code with name and then directory, closed by the marker. "pack/" is
// taken relative to the program directory, where WriteProgramDirectory puts the fixture pack.
const char kLanguages[] = "en English\npack/\n---\n";

// The paths are relative, so a TempDir must be in place first. "program" is created before the
// copy because the copy makes only the last directory of its target.
void WriteProgramDirectory() {
  std::filesystem::create_directory("program");
  std::filesystem::copy(testing::FixturePack("good"), "program/pack");
  WriteFile("program/murlo.ini", Crlf(kSettings));
  WriteFile("program/murlo.dta", Crlf(kUsers));
  WriteFile("program/murlo.lan", Crlf(kLanguages));
}

// Changes the first occurrence only. `from` must occur in the text: otherwise find gives npos and
// replace throws std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

struct BrokenFile {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* file;
  // The whole new content of the file, not a patch to it.
  std::string bytes;
  const char* finding;
};

const BrokenFile kBrokenFiles[] = {
    {"ValueMissing", "murlo.ini", Crlf(Replaced(kSettings, ": 7\n", ": \n")),
     "program/murlo.ini:7: error: no value: the reader takes the first word of the next line"},
    {"NotANumber", "murlo.ini", Crlf(Replaced(kSettings, ": 14\n", ": yellow\n")),
     "program/murlo.ini:8: warning: not a whole number: it reads as 0"},
    {"BackgroundOutOfRange", "murlo.ini", Crlf(Replaced(kSettings, ": 4\n", ": 12\n")),
     "program/murlo.ini:17: warning: background 12 shows as 4"},
    {"DirectoryWithoutSeparator", "murlo.ini", Crlf(Replaced(kSettings, ": \n", ": data\n")),
     "program/murlo.ini:21: error: the program directory must end with \"/\""},
    {"ShortSettings", "murlo.ini", Crlf("Reaction delay (min)...: 5\n"),
     "program/murlo.ini:1: error: 1 line: the program reads 21"},
    {"ProfilesNotClosed", "murlo.dta", Crlf(Replaced(kUsers, "***", "---")),
     "program/murlo.dta:8: error: the profile list is not closed by a line \"***\""},
    {"LongName", "murlo.dta", Crlf(Replaced(kUsers, "Oslo", std::string(30, 'O'))),
     "program/murlo.dta:4: error: name of 30 characters: the program keeps 25"},
    {"UnknownLanguage", "murlo.dta", Crlf(Replaced(kUsers, ": en", ": fr")),
     "program/murlo.dta:7: warning: murlo.lan lists no language \"fr\""},
    {"LanguageListWithoutMarker", "murlo.lan", Crlf("en English\npack/\n"),
     "program/murlo.lan:1: error: no end marker \"---\": the last language is not offered"},
    {"LanguageDirectoryMissing", "murlo.lan", Crlf("en English\nnowhere/\n---\n"),
     "program/murlo.lan:2: error: the directory \"nowhere/\" does not exist"},
    {"LanguagesPackIsChecked", "pack/wait.enw", Crlf("Hello ~Z\n---\n"),
     "program/pack/wait.enw:1: error: unknown code \"~Z\""},
};

class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, GivesItsFinding) {
  TempDir temp;
  WriteProgramDirectory();
  // Written after the sound directory, so that it replaces the good file and leaves the others as
  // they were.
  WriteFile(std::string("program/") + GetParam().file, GetParam().bytes);
  Findings findings;
  CheckProgramDirectory("program/", findings);
  const std::string listed = testing::Listed(findings);
  // Looks for the finding within the whole list, so other findings that the same fault brings do
  // not fail the case.
  EXPECT_NE(listed.find(GetParam().finding), std::string::npos) << listed;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramCheckTest, ACleanDirectoryGivesNoFinding) {
  TempDir temp;
  WriteProgramDirectory();
  testing::ToolRun run = testing::RunTool({"check", "--program", "program"});
  EXPECT_EQ(run.code, 0) << run.out;
  // The pack's closing line, then the one for them all.
  EXPECT_TRUE(testing::EndsWith(run.out,
                                "program/pack: no findings; 197 of 200 topic rows free\n"
                                "program: no findings\n"))
      << run.out;
  // The same directory is used again, so the missing user file is the only difference between the
  // two runs.
  std::filesystem::remove("program/murlo.dta");
  testing::ToolRun missing = testing::RunTool({"check", "--program", "program"});
  EXPECT_EQ(missing.code, 1);
  // Compares the first line with its line end. Without any "\n", npos + 1 wraps to 0 and the empty
  // text fails the comparison.
  EXPECT_EQ(missing.out.substr(0, missing.out.find('\n') + 1),
            "program/murlo.dta:1: error: missing: the program ends with \"Error opening "
            "MURLO.DTA\"\n");
  EXPECT_TRUE(testing::EndsWith(missing.out, "program: 1 error, 0 warnings\n")) << missing.out;
}

}  // namespace
}  // namespace murlo::tools

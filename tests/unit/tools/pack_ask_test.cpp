// ask: a fixture conversation compared byte for byte (with and without
// --explain), the crossing between UTF-8 and the pack's CP437, and a pack
// that does not load.
#include "pack_ask.h"

#include <gtest/gtest.h>

#include "pack_fixture.h"

namespace murlo::tools {
namespace {

using murlo::testing::Crlf;
using murlo::testing::ReadFile;
using murlo::testing::TempDir;
using murlo::testing::WriteFile;

std::vector<std::string> Ask(std::vector<std::string> extra) {
  std::vector<std::string> arguments = {"ask", "pack", "en"};
  arguments.insert(arguments.end(), testing::kProfile.begin(), testing::kProfile.end());
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

// The fixture conversation: captures, sex-specific lines, topic carried over,
// a bar code and its continuation, the time, the age, the control codes
// (wait, clear, back to the menu, which starts a new conversation with topic
// row 0, and quit, after which nothing more is read), unanswered lines and a
// fallback.
TEST(PackAskTest, TypesTheFixtureConversationByteForByte) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  const std::string lines = ReadFile(testing::FixturePack("ask_lines.txt"));
  testing::ToolRun plain = testing::RunTool(Ask({}), lines);
  EXPECT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(plain.out, ReadFile(testing::FixturePack("ask_expected.txt")));
  testing::ToolRun explained = testing::RunTool(Ask({"--explain"}), lines);
  EXPECT_EQ(explained.code, 0) << explained.err;
  EXPECT_EQ(explained.out, ReadFile(testing::FixturePack("ask_explain_expected.txt")));
}

TEST(PackAskTest, ExplainNamesTheAnsweringFileAndLine) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  // Two blocks before the one that answers, so its line is 7.
  WriteFile("pack/Resource.enN",
            Crlf("nothing\nNo.\n---\nnone\nNo.\n---\n_named #2 #3\nHi, #2 #3.\n---\n"));
  testing::ToolRun run = testing::RunTool(Ask({"--explain"}), "I am named Ada Byron\n");
  EXPECT_NE(run.out.find("# pack/Resource.enN:7: block \"_named #2 #3\" matched; #2=\"Ada\" "
                         "#3=\"Byron\"; 1 reply line\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\n  Hi, Ada Byron.\n"), std::string::npos) << run.out;
}

TEST(PackAskTest, ReadsAndPrintsUtf8AndTheRawBytesWithCp437) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  // "grüß" and "schön" in CP437.
  WriteFile("pack/Resource.enN", Crlf("gr\x81\xE1\nWie sch\x94n!\n---\n"));
  testing::ToolRun utf8 = testing::RunTool(Ask({}), "Gr\xC3\xBC\xC3\x9F dich\n");
  EXPECT_EQ(utf8.out, "> Gr\xC3\xBC\xC3\x9F dich.\n  Wie sch\xC3\xB6n!\n");
  testing::ToolRun raw = testing::RunTool(Ask({"--cp437"}), "Gr\x81\xE1 dich\n");
  EXPECT_EQ(raw.out, "> Gr\x81\xE1 dich.\n  Wie sch\x94n!\n");
}

TEST(PackAskTest, TakesTheLineAsTheLineEditorDoes) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  // A tab is dropped, a backspace erases, and at most 79 characters are taken.
  testing::ToolRun run = testing::RunTool(Ask({}), "he\tllx\bo\r\n" + std::string(100, 'z') + "\n");
  EXPECT_EQ(run.out.substr(0, 9), "> hello.\n") << run.out;
  EXPECT_NE(run.out.find("> " + std::string(79, 'z') + ".\n"), std::string::npos) << run.out;
}

TEST(PackAskTest, APackThatDoesNotLoadEndsWithTheProgramsMessage) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  std::remove("pack/topic.ent");
  testing::ToolRun run = testing::RunTool(Ask({}), "hello\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("Error opening TOPIC.enT"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace murlo::tools

// check DIR CODE: one broken file at a time in a copy of the clean fixture
// pack, and the finding it must give; the clean packs give none.
#include "pack_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "file_lines.h"
#include "findings.h"
#include "pack_fixture.h"
#include "word_list.h"

namespace murlo::tools {
namespace {

using murlo::testing::Crlf;
using murlo::testing::TempDir;
using murlo::testing::WriteFile;

// One row of the table below, and so one test case: in a fresh copy of the clean pack the named
// file is overwritten whole or removed, then the pack is checked. The file name has to be spelled
// in the fixture's own case, or on a case-sensitive file system a row would add a second file
// instead of replacing the first. The finding is searched for as a substring, so it may stop
// before the end of a long message.
struct BrokenPack {
  const char* name;
  const char* file;                  // in the pack directory
  std::optional<std::string> bytes;  // nullopt: the file is removed
  const char* finding;               // a part of the expected finding, from its file name on
};

// Returns a std::string so that a row can go on with + and a literal. The counts lie past the
// limit named in the finding: a pattern of 85 where 79 are kept, a fallback line of 79 where 78
// are kept.
std::string Long(char c, std::size_t count) {
  return std::string(count, c);
}

const BrokenPack kBrokenPacks[] = {
    {"MissingPackFile", "wait.enw", std::nullopt,
     "pack/wait.enw:1: error: missing: the program ends with \"Error opening WAIT.enW\""},
    {"MissingTopicReplyFiles", "topic.ent", Crlf("_dog\npets\n_cat\ncats\n---\n"),
     "pack/topic.ent:4: error: no reply file \"cats.enN\" or \"cats.enQ\""},
    {"MissingOneTopicReplyFile", "pets.enQ", std::nullopt,
     "pack/topic.ent:2: warning: no reply file \"pets.enQ\": questions on this topic"},
    {"LineFeedOnly", "unknown.enn", std::string("I see.\nGo on.\n---\n"),
     "pack/unknown.enn:1: error: LF-only line ends: the program reads the whole file as one line"},
    {"MixedLineEnds", "pets.enQ", std::string("what is *\r\nI do not know what * is.\n---\r\n"),
     "pack/pets.enQ:2: error: line ends with LF only"},
    {"TopicTableWithoutMarker", "topic.ent", Crlf("_dog\npets\n_coffee\ndrinks\n"),
     "pack/topic.ent:3: error: no end marker \"---\": the last topic row (\"_coffee\") is never "
     "examined"},
    {"FallbackWithoutMarker", "unknown.enq", Crlf("Good question.\nI would rather not say.\n"),
     "pack/unknown.enq:2: error: no end marker \"---\": the last line is never chosen"},
    {"LongReplyPattern", "Resource.enQ", Crlf(Long('a', 85) + "\nYes.\n---\n"),
     "pack/Resource.enQ:1: error: pattern line of 85 characters: the program keeps 79"},
    {"LongReplyLine", "Resource.enQ", Crlf("how are you\n" + Long('b', 80) + "\n---\n"),
     "pack/Resource.enQ:2: error: reply line of 80 characters: the program keeps 78"},
    {"LongFallbackLine", "unknown.enq", Crlf(Long('c', 79) + "\n---\n"),
     "pack/unknown.enq:1: error: line of 79 characters: the program keeps 78"},
    {"LongTopicPattern", "topic.ent", Crlf("_dog\npets\n" + Long('d', 90) + "\ndrinks\n---\n"),
     "pack/topic.ent:3: error: topic pattern of 90 characters: the program keeps 79"},
    {"LongDayName", "Language.enl",
     Crlf("Sunday\nMonday\nTuesday\n" + Long('W', 30) +
          "\nThursday\nFriday\nSaturday\n-\nJanuary\nFebruary\nMarch\nApril\nMay\nJune\nJuly\n"
          "August\nSeptember\nOctober\nNovember\nDecember\n"),
     "pack/Language.enl:4: error: the weekday name for Wednesday has 30 characters; the program "
     "keeps 24"},
    {"ShortLanguageFile", "Language.enl", Crlf("Sunday\nMonday\n"),
     "pack/Language.enl:2: error: 2 lines: the program reads 20"},
    {"LongFileName", "topic.ent", Crlf("_dog\npetsandcats\n---\n"),
     "pack/topic.ent:2: error: file name of 11 characters: the program keeps 8 and opens "
     "\"petsandc.enN\""},
    {"PathInFileName", "topic.ent", Crlf("_dog\n../pets\n---\n"),
     "pack/topic.ent:2: error: the file name \"../pets\" holds a path separator or \"..\""},
    {"BlankLineBetweenBlocks", "Resource.enQ",
     Crlf("how are you\nFine.\n---\n\nwho are you\nMurlo.\n---\n"),
     "pack/Resource.enQ:4: error: blank line between blocks: the program takes it as a pattern "
     "that never matches, and the block at line 5 becomes its reply lines"},
    {"BlockWithoutReplyLine", "Resource.enQ", Crlf("how are you\n---\nwho\nMe.\n---\n"),
     "pack/Resource.enQ:1: warning: block with no reply line"},
    {"BlockForOneSexOnly", "Resource.enQ", Crlf("how are you\n^MFine, sir.\n---\n"),
     "pack/Resource.enQ:1: warning: no reply line for women"},
    {"AlmostAnEndLine", "Resource.enQ", Crlf("how are you\nFine.\n--- \nwho\nMe.\n---\n"),
     "pack/Resource.enQ:3: error: not an end line (only exactly \"---\" ends a block)"},
    {"DuplicateBlockPattern", "Resource.enQ",
     Crlf("how are you\nFine.\n---\nHOW ARE YOU\nGood.\n---\n"),
     "pack/Resource.enQ:4: error: never reached: the block at line 1 has the same pattern"},
    {"UnknownCode", "Resource.enQ", Crlf("how are you\nFine, ~X.\n---\n"),
     "pack/Resource.enQ:2: error: unknown code \"~X\": it types nothing (column 7)"},
    {"UnknownControlCode", "Resource.enQ", Crlf("how are you\nFine.~~Z\n---\n"),
     "pack/Resource.enQ:2: error: unknown code \"~~Z\""},
    {"UnknownDateCode", "unknown.enq", Crlf("It is ~DX.\n---\n"),
     "pack/unknown.enq:1: error: unknown date code \"~DX\""},
    {"CodeCutOff", "wait.enw", Crlf("Still there?~\n---\n"),
     "pack/wait.enw:1: error: a \"~\" at the end of the line begins no code"},
    {"ControlCodeCutOff", "Resource.enQ", Crlf("how are you\nFine.~~\n---\n"),
     "pack/Resource.enQ:2: error: \"~~\" at the end of the line is cut off"},
    {"BarCodeNobodyAnswers", "drinks.enN", Crlf("_like coffee\nDo you like it black?|black\n---\n"),
     "pack/drinks.enN:2: warning: no continuation block answers the bar text \"|black|\""},
    {"ContinuationNobodyReaches", "Resource.enQ", Crlf("\\tea|yes\nGood.\n---\n"),
     "pack/Resource.enQ:1: warning: no reply line's bar code leads to this continuation block"},
    {"ContinuationAnsweringNothing", "drinks.enN",
     Crlf("_like coffee\nDo you like it black?|black\n---\n\\black|\nGood.\n---\n"),
     "pack/drinks.enN:4: warning: nothing after the separator"},
    {"EmptyBarText", "Resource.enQ", Crlf("how are you\nAnd you?|\n---\n"),
     "pack/Resource.enQ:2: warning: bar code at the end of the line: its bar text is empty"},
    {"DuplicateTopicPattern", "topic.ent", Crlf("_dog\npets\n_DOG\ndrinks\n---\n"),
     "pack/topic.ent:3: error: never reached: row 0 (line 1) has the same pattern"},
    {"ShadowedTopicPattern", "topic.ent", Crlf("_cat\npets\n_catalogue\ndrinks\n---\n"),
     "pack/topic.ent:3: warning: probably never reached: row 0 (\"_cat\", line 1)"},
    {"TopicRowLikeAReplyPattern", "topic.ent",
     Crlf("^dog^puppy\npets\n_coffee@milk\ndrinks\n---\n"),
     "pack/topic.ent:1: warning: the topic row \"^dog^puppy\" holds \"^\", which topic rows "
     "compare literally: it fires only on a line that holds them as typed"},
    {"TopicRowWithTwoPatternCharacters", "topic.ent", Crlf("_dog\npets\n#1*\ndrinks\n---\n"),
     "pack/topic.ent:3: warning: the topic row \"#1*\" holds \"#*\""},
    {"ContinuationAcceptingEveryLine", "drinks.enN",
     Crlf("_like coffee\nDo you like it black?|black\n---\n\\black|.\nGood.\n---\n"),
     "pack/drinks.enN:4: warning: this continuation block accepts every line: whatever the "
     "person says after the question at pack/drinks.enN:2 (\"Do you like it black?\") is "
     "answered here, a new subject too"},
    {"ContinuationAcceptingEveryQuestion", "drinks.enQ", Crlf("\\black|?\nGood question.\n---\n"),
     "pack/drinks.enQ:1: warning: this continuation block accepts every line: whatever the "
     "person says after the question at pack/drinks.enN:2"},
    {"AlternativeEndingTheLine", "Resource.enQ", Crlf("^how are you?^hru\nFine.\n---\n"),
     "pack/Resource.enQ:1: warning: the alternative \"how are you?\" never matches where it ends "
     "the line (as in \"how are you?\")"},
    {"AlternativeAnsweringEveryLine", "drinks.enN",
     Crlf("_like coffee\nDo you like it black?|black\n---\n\\black|^_ok_^okay\nGood.\n---\n"),
     "pack/drinks.enN:4: warning: the alternative \"_ok_\" answers nearly every line that ends in "
     "\".\""},
    {"Utf8Text", "unknown.enn",
     std::string("Gr\xC3\xBC\xC3\x9F"
                 "e.\r\n---\r\n"),
     "pack/unknown.enn:1: error: UTF-8 text: the program reads CP437"},
};

// Carries no state of its own; it only hands each row to the test body, so that every kind of
// broken file passes or fails by itself.
class BrokenPackTest : public ::testing::TestWithParam<BrokenPack> {};

// Runs once per row. The clean copy is made anew each time, so one row's damage never reaches the
// next.
TEST_P(BrokenPackTest, GivesItsFinding) {
  TempDir temp;
  // Has to come after the TempDir, because "pack" is relative to the current directory, which the
  // TempDir has just changed.
  testing::CopyGoodPack("pack");
  const BrokenPack& broken = GetParam();
  const std::string path = std::string("pack/") + broken.file;
  // Tests whether there are bytes at all, not whether they are empty: an empty string would still
  // write a file, and only nullopt removes it.
  if (broken.bytes) {
    WriteFile(path, *broken.bytes);
  } else {
    // Removing a name that does not exist is no error here; a misspelled name would leave the pack
    // clean, and the search below would then fail for want of the finding.
    std::filesystem::remove(path);
  }
  Findings findings;
  // The directory is passed with its slash, and the expected findings begin with the same "pack/".
  CheckPack("pack/", "en", findings);
  const std::string listed = testing::Listed(findings);
  // Further findings beside the expected one are accepted, since one broken file can cause
  // several. On failure the whole list is printed.
  EXPECT_NE(listed.find(broken.finding), std::string::npos) << listed;
}

// The row's name becomes the last part of the test's name, as in
// Kinds/BrokenPackTest.GivesItsFinding/LongDayName. GoogleTest needs these names unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, BrokenPackTest, ::testing::ValuesIn(kBrokenPacks),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows above depend on this: were the untouched fixture to give a finding, a row could match
// it without its own damage being noticed.
TEST(PackCheckTest, TheCleanFixturePackGivesNoFinding) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  Findings findings;
  CheckPack("pack/", "en", findings);
  // Asks for an empty list and not merely for no error, so a new warning on the fixture fails too.
  EXPECT_TRUE(findings.all().empty()) << testing::Listed(findings);
}

TEST(PackCheckTest, FileNamesMatchWithoutRegardToCase) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  // Two ways of finding a file are covered: topic.ent has a fixed name, while pets.enN is looked
  // up by the name "pets" in a topic row.
  std::filesystem::rename("pack/topic.ent", "pack/TOPIC.ENT");
  std::filesystem::rename("pack/pets.enN", "pack/PETS.ENN");
  Findings findings;
  CheckPack("pack/", "en", findings);
  EXPECT_TRUE(findings.all().empty()) << testing::Listed(findings);
}

TEST(PackCheckTest, AFileOverSixtyFourMebibytesIsAnError) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  for (const char* name : {"pack/Resource.enQ", "pack/unknown.enn"}) {
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(name, kMaxFileBytes + 1);  // sparse: costs no disk
  }
  Findings findings;
  CheckPack("pack/", "en", findings);
  const std::string listed = testing::Listed(findings);
  for (const char* name : {"pack/Resource.enQ", "pack/unknown.enn"}) {
    // Each file must get its own finding; stopping after the first oversized file would fail here.
    EXPECT_NE(listed.find(std::string(name) +
                          ":1: error: larger than 64 MiB: the program does not open it"),
              std::string::npos)
        << listed;
  }
}

// Reads the packs in the source tree and changes nothing, so it needs no TempDir.
TEST(PackCheckTest, TheBundledPacksGiveNoError) {
  for (const char* code : {"en", "de"}) {
    const std::string directory = murlo::testing::SourceDir() + "/sample/" + code + "/";
    if (!std::filesystem::exists(directory)) continue;  // the bundled pack is still being written
    Findings findings;
    CheckPack(directory, code, findings);
    // Only errors fail here; unlike the fixture, a bundled pack may carry warnings.
    EXPECT_FALSE(findings.HasError()) << testing::Listed(findings);
  }
}

// The fixture with a follow-up whose "no" fires inside "not" and "know",
// words its own reply uses, checked against a list of a few words; then the
// allow-list beside the pack.
TEST(PackCheckTest, KeywordsAgainstTheWordListAndTheAllowList) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  WriteFile("pack/drinks.enN", Crlf("_like coffee\nDo you like it black?|black\n---\n"
                                    "\\black|no\nI do not know why.\n---\n"));
  // The "~" is the fourth character of "Hm.~Q", hence column 4 in the expected error.
  WriteFile("pack/unknown.enq", Crlf("Hm.~Q\n---\n"));  // an error, which nothing allows
  WordList words;
  // "not" and "know" contain "no" and must be named in the warning. "no" is the keyword itself and
  // "why" does not contain it, so neither may appear.
  words.Read("no\nnot\nknow\nwhy\n", *RulesFor("en"));
  // Checks the same pack again with another allow-list and returns the printed findings. The
  // caller's summary is reused from call to call, and the counts expected below hold only if each
  // check sets them afresh instead of adding to them.
  auto check = [&](const std::string& allowList, CheckSummary& summary) {
    // An empty argument writes no file but does not delete an earlier one, so the call without an
    // allow-list has to come first.
    if (!allowList.empty()) WriteFile("pack/murlo-pack.allow", allowList);
    Findings findings;
    CheckPack("pack/", "en", &words, findings, &summary);
    std::ostringstream printed;
    findings.Print(printed);  // sorted by file and line
    return printed.str();
  };
  const std::string trap =
      "pack/drinks.enN:4: warning: the keyword \"no\" fires inside other words a person types: "
      "\"not\", \"know\"; bounded: \" no_\" (after a blank, so never as the line's first word)\n";
  const std::string error =
      "pack/unknown.enq:1: error: unknown code \"~Q\": it types nothing (column 4)\n";
  CheckSummary summary;
  EXPECT_EQ(check("", summary), trap + error);  // sorted by file name
  EXPECT_EQ(summary.warnings, 1);
  // The fixture's topic table has three rows, and 200 - 3 = 197.
  EXPECT_EQ(summary.freeTopicRows, 197);

  // Three forms of entry that each silence the same warning: file and keyword, file and line, and
  // any file with a keyword. They also show that case does not matter, that a CR at the end is
  // accepted, and that the reason may itself hold quotes.
  for (const char* entry :
       {"drinks.enN \"NO\" a short answer is meant\n", "DRINKS.ENN:4 a short answer is meant\r\n",
        "* \"no\" \"no\" is a short answer, \"not\" too\n"}) {
    // The keyword warning is gone and the error stays; the allowed warning is counted apart and no
    // longer among the warnings.
    EXPECT_EQ(check(entry, summary), error) << entry;
    EXPECT_EQ(summary.allowed, 1) << entry;
    EXPECT_EQ(summary.warnings, 0) << entry;
  }

  const std::string listed = check(
      "# what the authors mean\n"
      "\n"
      "drinks.enN \"no\" a short answer is meant\n"
      "unknown.enq:1 errors are never allowed\n"
      "drinks.enN:4\n"
      "pets.enN \"dog\n"
      "*:4 every file\n",
      summary);
  EXPECT_EQ(listed,
            "pack/murlo-pack.allow:4: warning: this allow-list entry allows no warning of the "
            "pack (fixed, or the line moved?): remove or correct it\n"
            "pack/murlo-pack.allow:5: warning: not an allow-list entry: no reason given: say "
            "why the finding is meant\n"
            "pack/murlo-pack.allow:6: warning: not an allow-list entry: the keyword has no "
            "closing quote, or is empty\n"
            "pack/murlo-pack.allow:7: warning: not an allow-list entry: \"*\" (every file) "
            "goes with a keyword, not with a line\n" +
                error);
  EXPECT_EQ(summary.allowed, 1);
  EXPECT_EQ(summary.errors, 1);
  EXPECT_EQ(summary.warnings, 4);
}

TEST(PackCheckTest, TheClosingLine) {
  // The summaries are filled by position: directory, errors, warnings, allowed, free topic rows,
  // note. A member added in between would shift the numbers.
  struct Case {
    CheckSummary summary;
    const char* printed;
  };
  // Between them the cases cover singular and plural, the part about allowed warnings, which
  // appears only when there are some, and the directory losing its slash or becoming "." when
  // empty. With -1 free rows that part is left out, and a note gets a line of its own before the
  // closing one.
  const Case cases[] = {
      {{"pack/", 0, 0, 0, 197, ""}, "pack: no findings; 197 of 200 topic rows free\n"},
      {{"pack/", 1, 2, 3, 0, ""},
       "pack: 1 error, 2 warnings (3 more allowed by murlo-pack.allow); 0 of 200 topic rows "
       "free\n"},
      {{"", 0, 1, 0, -1, "no word list"}, ".: no word list\n.: 0 errors, 1 warning\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    PrintCheckSummary(c.summary, out);
    EXPECT_EQ(out.str(), c.printed);
  }
  std::string note;
  // A language without a word list is no failure: the result is null and the note says what goes
  // unchecked.
  EXPECT_EQ(LoadWordListFor("fr", note), nullptr);
  EXPECT_EQ(note,
            "no word list for the language \"fr\": keywords are not checked for other words "
            "they fire inside");
}

TEST(PackCheckTest, CommandPrintsFindingsAndSetsTheExitCode) {
  TempDir temp;
  testing::CopyGoodPack("pack");
  // A closing line even when there is nothing to report.
  testing::ToolRun clean = testing::RunTool({"check", "pack", "en"});
  EXPECT_EQ(clean.code, 0);
  EXPECT_TRUE(testing::EndsWith(clean.out, "pack: no findings; 197 of 200 topic rows free\n"))
      << clean.out;
  WriteFile("pack/unknown.enq", Crlf("Hm.~Q\n---\n"));
  // This gives a warning beside the error above, so both kinds are in one run; it is left in place
  // for the later run that has only the warning.
  WriteFile("pack/pets.enQ", Crlf("what is *\nNo idea.\n"));  // a last block without end line
  testing::ToolRun broken = testing::RunTool({"check", "pack", "en"});
  EXPECT_EQ(broken.code, 1);
  // Cuts the output at the first "pack: ", where the summary begins. The findings start with
  // "pack/" and so are kept whole, and here they are compared exactly.
  EXPECT_EQ(broken.out.substr(0, broken.out.find("pack: ")),
            "pack/pets.enQ:2: warning: the last block has no end line \"---\"\n"
            "pack/unknown.enq:1: error: unknown code \"~Q\": it types nothing (column 4)\n");
  EXPECT_TRUE(
      testing::EndsWith(broken.out, "pack: 1 error, 1 warning; 197 of 200 topic rows free\n"))
      << broken.out;
  // Mends only the file with the error. The warning in pets.enQ remains, and the exit code must
  // drop to 0.
  WriteFile("pack/unknown.enq", Crlf("Hm.\n---\n"));
  testing::ToolRun warned = testing::RunTool({"check", "pack", "en"});
  EXPECT_EQ(warned.code, 0) << warned.out;
  // Code 2 stands apart from the 1 for a pack with errors: here the directory does not exist, and
  // below the language code has three letters.
  EXPECT_EQ(testing::RunTool({"check", "nowhere", "en"}).code, 2);
  EXPECT_EQ(testing::RunTool({"check", "pack", "eng"}).code, 2);
}

}  // namespace
}  // namespace murlo::tools

// The reply pattern language (a table of pattern, line, result and
// captures), the continuation check, and the search of a reply file by name.
#include "conversation/reply_matching.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "chat_state.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;
using testing::ScreenRow;
using testing::TempDir;
using testing::WriteFile;

struct PatternCase {
  const char* pattern;
  const char* line;
  bool matches;
  // Expected captures afterwards (all slots start empty).
  const char* word0 = "";
  const char* word1 = "";
  const char* word2 = "";
  const char* star = "";
};

class ReplyPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(ReplyPattern, MatchesAndCapturesAsTheLanguageSays) {
  const PatternCase& c = GetParam();
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  AssignText(state->patternLine, c.pattern);
  AssignText(state->inputLine.cells, c.line);
  EXPECT_EQ(MatchReplyPattern(*state, 0), c.matches);
  const CaptureSlots& captures = state->captureSlots;
  EXPECT_EQ(TextView(captures.numbered[0]), c.word0);
  EXPECT_EQ(TextView(captures.numbered[1]), c.word1);
  EXPECT_EQ(TextView(captures.numbered[2]), c.word2);
  EXPECT_EQ(TextView(captures.starPhrase), c.star);
  EXPECT_EQ(TextView(state->patternLine), c.pattern);  // never changed
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReplyPattern,
    ::testing::Values(
        PatternCase{"hello", "Hello there.", true},
        PatternCase{"hello there friend", "hello.", false},
        PatternCase{"my name is #1", "My name is Tom Lee.", true, "", "Tom"},
        PatternCase{"#1 is #2", "Soup is good.", true, "", "Soup", "good"},
        PatternCase{"what is *", "what is love?", true, "", "", "", "love"},
        PatternCase{"I * you", "I really like you.", true, "", "", "", "really like you"},
        PatternCase{"* you", "you and me.", false, "", "", "", "me"},
        PatternCase{"*", "I like it.", false, "", "", "", "I like it"},
        PatternCase{"cat@dog", "the dog saw the cat.", true},
        PatternCase{"cat@dog", "the cat.", false},
        PatternCase{"^cat^dog^bird", "a bird sang.", true}, PatternCase{"cat^dog", "a dog.", false},
        PatternCase{"you_", "thank you.", true}, PatternCase{"you_", "your cat.", false},
        PatternCase{"you_", "your friend likes you.", true},
        PatternCase{"you_", "thank you!", false}, PatternCase{"no way", "no, no way.", true}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ReplyPattern,
    ::testing::Values(
        // A capture always takes its first character.
        PatternCase{"my name is #1", "my name is .", true, "", "."},
        PatternCase{"*", "?", true, "", "", "", "?"},
        // A non-digit after "#" selects slot 0.
        PatternCase{"call me #x", "call me Al.", true, "Al"},
        // Captures are written while testing, also when the pattern fails.
        PatternCase{"#1 zzz", "big cat.", false, "", "cat"},
        // "_" after a capture matches the end of the line.
        PatternCase{"#1_", "hello", true, "", "hello"},
        // A leading "_" is passed over at the start of the line.
        PatternCase{"_cat", "concat.", true}, PatternCase{"_cat", "a concat.", false},
        PatternCase{"_you", "you there.", true}, PatternCase{"you_", "you_.", false},
        // "@" or "^" with no match in progress, and "\" outside bar mode,
        // are ordinary characters.
        PatternCase{"@home", "at home.", false}, PatternCase{"@home", "mail @home.", true},
        PatternCase{"cat^dog", "cat and dog.", true}, PatternCase{"\\pets|yes", "yes.", false},
        PatternCase{"\\pets|yes", "\\PETS|YES.", true},
        // An alternative still under way when the line ends counts as found.
        PatternCase{"^cat_x^dog", "the cat.", true},
        // A scan that would return to the same "^" for ever ends.
        PatternCase{"^x^y^z", "x^q.", true},
        // An empty pattern matches nothing.
        PatternCase{"", "hello.", false},
        // A literal part may end on the line's end mark, past the quick
        // refusal's look at the line's characters and their neighbours.
        PatternCase{"are you?", "how are you?", true}, PatternCase{"bye.", "bye.", true},
        // A word ends before "?" and "!" as before "." and a blank.
        PatternCase{"is it #1", "is it red?", true, "", "red"},
        PatternCase{"say #2", "say hi!", true, "", "", "hi"},
        // The same slot captured twice keeps only the second, shorter word.
        PatternCase{"#1 and #1", "elephant and cat.", true, "", "cat"}));

TEST(ReplyPatternCaptures, PersistUntilTheSameSlotIsWrittenAgain) {
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  auto test = [&](const char* pattern, const char* line) {
    AssignText(state->patternLine, pattern);
    AssignText(state->inputLine.cells, line);
    return MatchReplyPattern(*state, 0);
  };
  EXPECT_TRUE(test("my name is #1 and I like *", "my name is Tom and I like tea."));
  EXPECT_FALSE(test("hello", "bye."));
  EXPECT_TRUE(test("#2 is here", "Ann is here."));
  EXPECT_EQ(TextView(state->captureSlots.numbered[1]), "Tom");
  EXPECT_EQ(TextView(state->captureSlots.numbered[2]), "Ann");
  EXPECT_EQ(TextView(state->captureSlots.starPhrase), "tea");
  // A shorter phrase replaces a longer one whole: no tail of the first is left.
  EXPECT_TRUE(test("what is *", "what is a long story?"));
  EXPECT_TRUE(test("what is *", "what is it?"));
  EXPECT_EQ(TextView(state->captureSlots.starPhrase), "it");
}

TEST(ReplyPatternCaptures, AWordLongerThanItsSlotStopsAtTheSlot) {
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  const std::string word(79, 'w');
  AssignText(state->patternLine, "#1");
  AssignText(state->inputLine.cells, word + ".");
  MatchReplyPattern(*state, 0);
  EXPECT_EQ(std::string(state->captureSlots.numbered[1], 79), word);
  EXPECT_EQ(state->captureSlots.numbered[2][0], '\0');  // the next slot is untouched

  AssignText(state->patternLine, "#3");
  AssignText(state->inputLine.cells, std::string(50, 'v') + ".");
  MatchReplyPattern(*state, 0);
  EXPECT_EQ(TextView(state->captureSlots.numbered[3]), std::string(50, 'v'));  // whole
}

struct ContinuationCase {
  const char* barText;
  const char* pattern;
  int start;  // -1: does not fit
};

class Continuation : public ::testing::TestWithParam<ContinuationCase> {};

TEST_P(Continuation, FitsOnlyTheBarTextOfTheLastReply) {
  const ContinuationCase& c = GetParam();
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  AssignText(state->captureSlots.barText, c.barText);
  AssignText(state->patternLine, c.pattern);
  EXPECT_EQ(ContinuationStart(*state), c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Continuation,
    ::testing::Values(
        ContinuationCase{"|pets|", "\\pets|yes", 6}, ContinuationCase{"|pets|", "\\PETS|yes", 6},
        ContinuationCase{"|pets|", "\\pets/yes", 6},  // the separator is not compared
        ContinuationCase{"|pets|", "pets|yes", -1}, ContinuationCase{"|pets|", "\\pet|yes", -1},
        ContinuationCase{"|pets|", "\\cats|yes", -1}, ContinuationCase{"|pets|", "\\", -1},
        ContinuationCase{"||", "\\|yes", -1},  // an empty bar text
        ContinuationCase{"||", "\\", -1}));

TEST(ContinuationLongest, ABarTextOfSeventySevenCharactersFits) {
  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  const std::string hidden(77, 'h');
  AssignText(state->captureSlots.barText, "|" + hidden + "|");
  AssignText(state->patternLine, "\\" + hidden);
  EXPECT_EQ(ContinuationStart(*state), 79);
}

// SearchReplyFile over files in a temporary language directory, typing
// through the reply template interpreter.
class SearchReplyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::mkdir("pack", 0755);
    AssignText(state->languageDirectory, "pack/");
    AssignText(state->activeLanguageCode, "en");
    state->lineKind = 'N';
    state->userTable.users[0].sex = 'M';
    state->settings.colours.chatterFore = 14;
    state->settings.colours.textFore = 7;
  }
  // Searches `baseName` for `line`; returns replyFound.
  bool Search(const char* baseName, const char* line) {
    AssignText(state->replyFileName, baseName);
    AssignText(state->inputLine.cells, line);
    state->replyFound = false;
    SearchReplyFile(*state);
    EXPECT_FALSE(state->dataFile.IsOpen());
    return state->replyFound;
  }

  TempDir directory;
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

TEST_F(SearchReplyFileTest, TheFileIsNamedByDirectoryBaseNameCodeAndLineKind) {
  WriteFile("pack/pets.enN", Crlf("hello\nA statement reply.\n---\n"));
  WriteFile("pack/pets.enQ", Crlf("hello\nA question reply.\n---\n"));
  state->lineKind = 'Q';
  EXPECT_TRUE(Search("pets", "hello?"));
  state->lineKind = 'N';
  EXPECT_TRUE(Search("pets", "hello."));
  EXPECT_EQ(ScreenRow(*state, 1), " A question reply.");
  EXPECT_EQ(ScreenRow(*state, 2), " A statement reply.");
}

TEST_F(SearchReplyFileTest, AFileThatCannotBeOpenedEndsTheSearchWithNothingTyped) {
  const std::string matching = Crlf("hello\nTyped.\n---\n");
  WriteFile("escape.enN", matching);  // outside the language directory
  ::mkdir("pack/folder.enN", 0755);   // not a regular file
  for (const char* baseName : {"birds", "../escape", "folder"}) {
    EXPECT_FALSE(Search(baseName, "hello.")) << baseName;
  }
  EXPECT_EQ(ScreenRow(*state, 1), "");
}

TEST_F(SearchReplyFileTest, AnEmptyBlockEndsTheSearchWithNothingTyped) {
  WriteFile("pack/Resource.enN", Crlf("hello\n---\nhello\nLater.\n---\n"));
  EXPECT_FALSE(Search("Resource", "hello."));
  EXPECT_EQ(ScreenRow(*state, 1), "");
}

TEST_F(SearchReplyFileTest, AReplyWithABarCodeIsContinuedByTheNextLine) {
  WriteFile("pack/Resource.enN",
            Crlf("\\pets|yes\nLovely!\n---\nanimals\nDo you have pets?|pets\n---\n"));
  EXPECT_TRUE(Search("Resource", "I like animals."));
  EXPECT_TRUE(state->barMode);
  EXPECT_EQ(TextView(state->captureSlots.barText), "|pets|");
  EXPECT_TRUE(Search("Resource", "Yes, I do."));
  EXPECT_FALSE(state->barMode);
  EXPECT_EQ(ScreenRow(*state, 1), " Do you have pets?");
  EXPECT_EQ(ScreenRow(*state, 2), " Lovely!");
}

TEST_F(SearchReplyFileTest, AFileEditedBetweenSearchesIsReadAfresh) {
  WriteFile("pack/Resource.enN", Crlf("hello\nFirst.\n---\n"));
  EXPECT_TRUE(Search("Resource", "hello."));
  WriteFile("pack/Resource.enN", Crlf("hello\nSecond.\n---\n"));
  EXPECT_TRUE(Search("Resource", "hello."));
  EXPECT_EQ(ScreenRow(*state, 2), " Second.");
}

}  // namespace
}  // namespace murlo

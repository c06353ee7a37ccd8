// The keyword pattern language (as a table of pattern, line, result) and the
// choice of the current topic.
#include "conversation/topic_detection.h"

#include <gtest/gtest.h>

#include <string>

#include "chat_state.h"
#include "support/test_support.h"

namespace murlo {
namespace {

struct TopicCase {
  const char* pattern;
  const char* line;
  bool matches;
};

class TopicPattern : public ::testing::TestWithParam<TopicCase> {};

TEST_P(TopicPattern, MatchesAsTheLanguageSays) {
  const TopicCase& c = GetParam();
  char pattern[kPatternCells] = {};
  AssignText(pattern, c.pattern);
  EXPECT_EQ(TopicPatternMatches(pattern, c.line), c.matches);
  // Through the topic table too, whose quick refusals (a character or a pair
  // of neighbours the line lacks) must never turn a match away.
  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
  AssignText(state->languagePack.topics[1].pattern, c.pattern);  // row 0 is empty: never matches
  state->languagePack.lastTopic = 1;
  AssignText(state->inputLine.cells, c.line);
  DetectTopic(*state);
  EXPECT_EQ(state->currentTopic, c.matches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopicPattern,
    ::testing::Values(
        // Letters fold both ways; nothing else folds.
        TopicCase{"dog", "My DOG barks.", true}, TopicCase{"DOG", "the dog.", true},
        TopicCase{"caf\x82", "CAF\x90.", false},
        // "_" is a blank or "." away from the start, or a typed underscore.
        TopicCase{"cat_", "my cat is here.", true}, TopicCase{"cat_", "the cat.", true},
        TopicCase{"cat_", "the cat?", false}, TopicCase{"cat_", "the cat!", false},
        TopicCase{"cat_", "cats.", false}, TopicCase{"cat_", "my cat_box.", true},
        TopicCase{"cat_dog", "cat dog.", true}, TopicCase{"cat_dog", "cat.dog.", true},
        TopicCase{"cat_dog", "catxdog.", false},
        // A leading "_" is passed over until an attempt that began later fails.
        TopicCase{"_cat_", "cat.", true}, TopicCase{"_cat_", "the cat.", true},
        TopicCase{"_cat_", "concat.", true}, TopicCase{"_cat_", "a concat.", false},
        TopicCase{"_cat", "_cat.", true}, TopicCase{"_cat_", "cab xcat.", true},
        TopicCase{"__cat", " cat.", false},
        // Restarts after a failed partial match.
        TopicCase{"no way", "no, no way.", true}, TopicCase{"aab", "aaab.", true},
        // Too long, empty, or a lone boundary.
        TopicCase{"hello there", "hello.", false}, TopicCase{"", "hello.", false},
        TopicCase{"_", "hello there.", false}, TopicCase{"cat", "", false},
        // Capture and alternative marks of reply patterns are plain here.
        TopicCase{"a#b", "a#b.", true}, TopicCase{"a#b", "axb.", false},
        TopicCase{"x*y", "x*y.", true}, TopicCase{"x*y", "xzzy.", false},
        TopicCase{"^cat", "a cat.", false}, TopicCase{"a@b", "a@b.", true},
        TopicCase{"\\pets", "\\PETS.", true}));

TEST(TopicPattern, AFullRowEndsAfterItsSeventyNinthCell) {
  char pattern[kPatternCells];
  for (char& cell : pattern) cell = 'a';  // no NUL anywhere in the row
  const std::string exact = std::string(79, 'a') + ".";
  const std::string shorter = std::string(78, 'a') + ".";
  EXPECT_TRUE(TopicPatternMatches(pattern, exact.c_str()));
  EXPECT_FALSE(TopicPatternMatches(pattern, shorter.c_str()));
}

class DetectTopicTest : public ::testing::Test {
 protected:
  void SetRows(std::initializer_list<const char*> patterns) {
    int row = 0;
    for (const char* pattern : patterns)
      AssignText(state->languagePack.topics[row++].pattern, pattern);
    state->languagePack.lastTopic = static_cast<int16_t>(row - 1);
  }
  int16_t Detect(const char* line) {
    AssignText(state->inputLine.cells, line);
    DetectTopic(*state);
    return state->currentTopic;
  }

  MemoryBackend backend;
  std::unique_ptr<ChatState> state = testing::MakeState(backend);
};

TEST_F(DetectTopicTest, TheFirstMatchingRowWinsEvenWhenALaterOneFitsBetter) {
  SetRows({"cat", "catalogue"});
  EXPECT_EQ(Detect("Send me the catalogue."), 0);
}

TEST_F(DetectTopicTest, ATopicLastsUntilAnotherRowMatches) {
  SetRows({"dog", "cat_", "bird"});
  EXPECT_EQ(Detect("Nothing at all."), 0);  // the start value stays
  EXPECT_EQ(Detect("the cat."), 1);
  EXPECT_EQ(Detect("Nothing at all."), 1);
  EXPECT_EQ(Detect("my cat is here."), 1);  // matching left the pattern as it was
  EXPECT_EQ(Detect("A bird and a dog."), 0);
}

TEST_F(DetectTopicTest, OnlyRowsUpToLastTopicAreTested) {
  SetRows({"dog", "cat"});
  state->languagePack.lastTopic = 0;  // row 1 is the marker row
  EXPECT_EQ(Detect("the cat."), 0);
  state->currentTopic = 0;
  state->languagePack.lastTopic = -1;  // an empty table
  EXPECT_EQ(Detect("the dog."), 0);
}

TEST_F(DetectTopicTest, ALineThatFillsItsCellsIsReadNoFurther) {
  SetRows({"x", "ab."});
  for (char& cell : state->inputLine.cells) cell = 'a';
  state->inputLine.cells[kInputCells - 1] = 'b';  // no NUL: the line ends here
  DetectTopic(*state);
  EXPECT_EQ(state->currentTopic, 0);
  SetRows({"x", "ab"});
  DetectTopic(*state);
  EXPECT_EQ(state->currentTopic, 1);
}

}  // namespace
}  // namespace murlo

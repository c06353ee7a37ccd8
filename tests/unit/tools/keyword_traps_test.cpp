// The keyword traps: which words of a pack a keyword fires inside, through
// the engine's own matchers, and which of them are its own forms; the word
// lists read in both encodings Debian has shipped them in.
#include "keyword_traps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "word_list.h"

namespace murlo::tools {
namespace {

// A word list of a few entries, one a line.
WordList ListOf(const char* code, const std::string& entries) {
  WordList list;
  list.Read(entries, *RulesFor(code));
  return list;
}

struct TrapCase {
  const char* name;
  const char* code;
  const char* run;  // a topic row, or a run of a reply pattern
  KeywordMatcher matcher;
  char endMark;
  const char* vocabulary;  // the pack's words (each in the list too)
  const char* expected;    // folded, in the order found, blank between
  const char* bounded;     // "" when nothing fires
};

const TrapCase kTrapCases[] = {
    // A leading "_" guards nothing until a partial match fails: "this" and
    // "high" both fire it, and the bounded form needs a blank and a "_".
    {"LeadingUnderscoreGuardsNothing", "en", "_hi", KeywordMatcher::kReplyPattern, '.',
     "this high hi his", "THIS HIGH", " hi_"},
    {"TrailingUnderscoreEndsTheWord", "en", "_hi_", KeywordMatcher::kReplyPattern, '.',
     "this high sushi", "SUSHI", " hi_"},
    {"ABlankGuardsTheStart", "en", " eat", KeywordMatcher::kReplyPattern, '.',
     "great eating eatery", "EATERY", " eat_"},
    {"InflectionsAreNoTrap", "en", "cook", KeywordMatcher::kReplyPattern, '.',
     "cooks cooked cooking cooker cookie", "COOKIE", "cook_"},
    {"DoubledConsonant", "en", "stop", KeywordMatcher::kReplyPattern, '.',
     "stopped stopping nonstop", "NONSTOP", " stop"},
    // A longer word is the keyword's form only where the spelling makes it
    // one (hopped, not hoped; "st" only after a final "e") and it is no word
    // of its own ("number" has "numbered", so it and "numbers" are no numb).
    {"EnglishSpelling", "en", "hop", KeywordMatcher::kReplyPattern, '.',
     "hopped hopping hops hoped hoping hopes", "HOPED HOPING HOPES", "hop_"},
    {"StOnlyAfterAFinalE", "en", "again", KeywordMatcher::kReplyPattern, '.', "against",
     "AGAINST", "again_"},
    {"AWordOfItsOwn", "en", "numb", KeywordMatcher::kReplyPattern, '.',
     "number numbered numbers numbs numbness", "NUMBER NUMBERED NUMBERS", "numb_"},
    {"CompoundEndingInTheKeyword", "en", "mother", KeywordMatcher::kReplyPattern, '.',
     "grandmother smother", "SMOTHER", " mother"},
    {"AStemBeginsWords", "en", "_lonel", KeywordMatcher::kReplyPattern, '.',
     "lonely loneliness colonel", "COLONEL", " lonel"},
    {"TopicRowYes", "en", "yes", KeywordMatcher::kTopicRow, '.', "eyes yesterday", "EYES YESTERDAY",
     " yes_"},
    {"PunctuationEndsTheWord", "en", "no,", KeywordMatcher::kReplyPattern, '.', "piano nothing",
     "PIANO", " no,"},
    {"NothingFires", "en", " art_", KeywordMatcher::kTopicRow, '.', "start party heart", "", ""},
    // "_" meets a blank or a full stop, never "?": at a question's end the
    // word alone does not fire, amid others it does.
    {"QuestionEndMark", "en", "no_", KeywordMatcher::kReplyPattern, '?', "piano", "PIANO", " no_"},
    {"GermanInflections", "de", "lieb", KeywordMatcher::kReplyPattern, '.',
     "liebe lieber liebste blieb verliebt", "BLIEB VERLIEBT", " lieb_"},
    {"GermanCompounds", "de", "hund", KeywordMatcher::kReplyPattern, '.',
     "Hunde Hundefutter Wachhund Jahrhundert", "JAHRHUNDERT", " hund_"},
    {"GermanWordOfItsOwn", "de", "mut", KeywordMatcher::kReplyPattern, '.', "Mutter Muttern mutig",
     "MUTTER MUTTERN", "mut_"},
    {"GermanParticiples", "de", "koch", KeywordMatcher::kReplyPattern, '.',
     "gekocht aufgekocht Kochbuch kochen", "", ""},
    {"GermanOtherPrefixes", "de", "suche", KeywordMatcher::kReplyPattern, '.',
     "suchen besuchen versuche", "BESUCHEN VERSUCHE", " suche_"},
    // A digit belongs to the word a person types ("n8" for "Nacht"): the
    // row never fires inside "ein" or "bin", which hold no "8".
    {"DigitsBelongToTheWord", "de", "n8", KeywordMatcher::kTopicRow, '.', "ein bin nacht", "", ""},
};

std::vector<std::string> Split(const std::string& words) {
  std::vector<std::string> split;
  std::size_t start = 0;
  while (start < words.size()) {
    std::size_t stop = words.find(' ', start);
    if (stop == std::string::npos) stop = words.size();
    split.push_back(words.substr(start, stop - start));
    start = stop + 1;
  }
  return split;
}

class TrapTest : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrapTest, FindsTheWordsItFiresInside) {
  const TrapCase& c = GetParam();
  const std::vector<std::string> words = Split(c.vocabulary);
  // The list holds the pack's words, the keyword (unless it is a stem) and
  // the first parts of the compounds.
  std::string entries = "bob\ngrand\nfutter\nwach\njahr\nbuch\nauf\n";
  for (const std::string& word : words) entries += word + "\n";
  if (std::string(c.run) != "_lonel") entries += KeywordOf(c.run)->word + "\n";
  const WordList list = ListOf(c.code, entries);
  // The pack uses the words in the order given: the first most.
  PackVocabulary vocabulary;
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t n = i; n < words.size(); ++n) vocabulary.Add(words[i]);
  }
  TrapFinder finder(list, vocabulary);
  const std::optional<Keyword> keyword = KeywordOf(c.run);
  ASSERT_TRUE(keyword);
  const KeywordTrap trap = finder.Find(*keyword, c.matcher, c.endMark);
  std::string found;
  for (const std::string& word : trap.words) found += (found.empty() ? "" : " ") + word;
  EXPECT_EQ(found, c.expected);
  EXPECT_EQ(trap.words.empty() ? std::string() : BoundedForm(*keyword, trap), c.bounded);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrapTest, ::testing::ValuesIn(kTrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordTrapsTest, ALineAnEarlierRowTakesNeverReachesTheKeyword) {
  const WordList list = ListOf("en", "sun\nsunday\nsunk\n");
  PackVocabulary vocabulary;
  vocabulary.Add("sunday sunk");
  TrapFinder finder(list, vocabulary);
  const Keyword keyword = *KeywordOf("_sun");
  const KeywordTrap trap =
      finder.Find(keyword, KeywordMatcher::kTopicRow, '.',
                  [](const std::string& line) { return line.find("SUNDAY") != std::string::npos; });
  EXPECT_EQ(trap.words, std::vector<std::string>{"SUNK"});
}

TEST(KeywordTrapsTest, KeywordsOfRunsAndPatterns) {
  const std::optional<Keyword> comma = KeywordOf("no,");
  ASSERT_TRUE(comma);
  EXPECT_EQ(comma->word, "no");
  EXPECT_EQ(comma->tail, ",");
  EXPECT_TRUE(comma->leftOpen);
  EXPECT_FALSE(comma->rightOpen);
  const std::optional<Keyword> blank = KeywordOf(" eat");
  ASSERT_TRUE(blank);
  EXPECT_FALSE(blank->leftOpen);
  EXPECT_TRUE(blank->rightOpen);
  EXPECT_TRUE(KeywordOf("_hi")->leftOpen);
  for (const char* none : {"hi there", "n't", "don't", "42", "_", ". "}) {
    EXPECT_FALSE(KeywordOf(none)) << none;
  }
  EXPECT_EQ(PatternRuns("\\code|^yes^no,^#1 is it^"), (std::vector<std::string>{"yes", "no,"}));
  EXPECT_EQ(PatternRuns("i like #1 @ dog*"), (std::vector<std::string>{"i like ", " dog"}));
  EXPECT_EQ(PatternRuns("\\nobar"), std::vector<std::string>{});
}

TEST(WordListTest, ReadsUtf8AndLatin1Alike) {
  const LanguageRules& german = *RulesFor("de");
  WordList utf8;
  utf8.Read(
      "Gr\xC3\xBC\xC3\x9F"
      "e\nStra\xC3\x9F"
      "e\r\n\xC3\xA4rgern\n",
      german);
  WordList latin1;
  latin1.Read(
      "Gr\xFC\xDF"
      "e\nStra\xDF"
      "e\r\n\xE4rgern\n",
      german);
  // As the matcher compares them: CP437, a-z folded only.
  for (const std::string folded : {"GR\x81\xE1"
                                   "E",
                                   "STRA\xE1"
                                   "E",
                                   "\x84RGERN"}) {
    EXPECT_TRUE(utf8.Holds(folded)) << folded;
    EXPECT_TRUE(latin1.Holds(folded)) << folded;
  }
  EXPECT_EQ(utf8.size(), 3u);
  EXPECT_EQ(latin1.size(), 3u);
  EXPECT_EQ(utf8.Spelling("STRA\xE1"
                          "E"),
            "Stra\xE1"
            "e");
  EXPECT_EQ(utf8.Spelling("\x84RGERN"), "\x84rgern");
}

TEST(WordListTest, LeavesOutNamesAndWhatIsNoWord) {
  WordList english;
  english.Read(
      "cat\nCarol\ncat's\nx-ray\n\xE2\x82\xAC"
      "uro\n\ncats\n",
      *RulesFor("en"));
  EXPECT_EQ(english.size(), 2u);
  EXPECT_TRUE(english.Holds("CAT"));
  EXPECT_TRUE(english.Holds("CATS"));
  EXPECT_FALSE(english.Holds("CAROL"));
  WordList german;
  german.Read("Hund\nhund\n", *RulesFor("de"));  // nouns are capitalized
  EXPECT_TRUE(german.Holds("HUND"));
  EXPECT_EQ(german.Spelling("HUND"), "Hund");  // the first entry's spelling
  EXPECT_EQ(RulesFor("EN"), RulesFor("en"));
  EXPECT_EQ(RulesFor("fr"), nullptr);
}

}  // namespace
}  // namespace murlo::tools

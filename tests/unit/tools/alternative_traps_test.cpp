// The parts of a reply pattern that fail or fire at the line's end: each
// pattern of the table, in a file whose lines end in the given mark, gives
// the finding (or none), as the engine's matcher confirms it.
#include "alternative_traps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murlo::tools {
namespace {

struct AlternativeCase {
  const char* name;
  const char* pattern;
  char endMark;
  const char* finding;  // the start of the one message; "" for none
};

const AlternativeCase kCases[] = {
    // An alternative that reaches the line's last character ends the test
    // before its match is counted, unless it is the last.
    {"EndsTheLine", "^hi_^hello", '.',
     "the alternative \"hi_\" never matches where it ends the line (as in \"hi.\")"},
    {"EndsTheLineWithAMark", "^thanks!^ta", '.',
     "the alternative \"thanks!\" never matches where it ends the line (as in \"thanks!\")"},
    {"EndsAQuestion", "^how are you?^hru", '?',
     "the alternative \"how are you?\" never matches where it ends the line (as in \"how are "
     "you?\")"},
    {"AfterACapture", "^i am #1_^hey", '.',
     "the alternative \"i am #1_\" never matches where it ends the line (as in \"i am x.\")"},
    {"InAContinuation", "\\pets|^yes_^no", '.',
     "the alternative \"yes_\" never matches where it ends the line (as in \"yes.\")"},
    // So does a part before "@" or the first "^"; an "@" after alternatives
    // would tie the part to the last one only, so each needs a block.
    {"BeforeAnAt", "hi_@there", '.',
     "the part \"hi_\" never matches where it ends the line (as in \"there hi.\"): the test ends "
     "at the line's last character, before the part after \"@\" is looked for; make it the "
     "pattern's last part: \"there@hi_\""},
    {"BeforeTheAlternatives", "so_^hi^ho", '.',
     "the part \"so_\" never matches where it ends the line (as in \"hi so.\"): the test ends at "
     "the line's last character, before the alternatives are looked for; give each alternative a "
     "block of its own with the part last, as \"hi@so_\""},
    {"BeforeAnAtAndAlternatives", " ill.@^ cat^dog", '.',
     "the part \" ill.\" never matches where it ends the line (as in \"so cat ill.\"): the test "
     "ends at the line's last character, before the part after \"@\" is looked for; give each "
     "alternative a block of its own with the part last, as \" cat@ ill.\""},
    // None: the last alternative and part count at the last character, an
    // earlier alternative is carried to the next "^" but one, "_" never
    // meets a "?", and a capture ends no line early.
    {"LastAlternative", "^hello^hi_", '.', ""},
    {"CarriedOverTheNext", "^hi_^hello^hey", '.', ""},
    {"LastPart", "there@hi_", '.', ""},
    {"BoundaryInAQuestionFile", "^hi_^hello", '?', ""},
    {"CaptureLast", "^i am #1^hey", '.', ""},
    // An alternative still under way at the line's end counts as found.
    {"LeadingUnderscore", "^_ok_^okay", '.',
     "the alternative \"_ok_\" answers nearly every line that ends in \".\" (as \"what a strange "
     "thing to say.\")"},
    {"LeadingUnderscoreAfterAHead", "so@^_bye^ciao", '.',
     "the alternative \"_bye\" answers nearly every line that ends in \".\" (as \"so let us talk "
     "about the weather.\")"},
    // A letter the ordinary lines lack: its own line (CP437 in, UTF-8 out).
    {"LeadingUnderscoreOfALetterTheyLack", "^_\x81" "bel^mies", '.',
     "the alternative \"_\xC3\xBC" "bel\" answers nearly every line that ends in \".\" (as "
     "\"\xC3\xBC" "x.\")"},
    {"BoundaryInside", "^no_way^nope", '.',
     "the alternative \"no_way\" also answers lines that end in \"no.\": an alternative under "
     "way at the line's end counts as found unless it is the last; make it the last alternative, "
     "or give it a block of its own"},
    {"BoundaryInsideAfterAHead", "so@^no_way^nope", '.',
     "the alternative \"no_way\" also answers lines that end in \"no.\" (as \"so no.\")"},
    {"LeadingUnderscoreLast", "^okay^_ok_", '.', ""},
    {"LeadingUnderscoreInAQuestionFile", "^_ok_^okay", '?', ""},
    // Lines that hold its words or another alternative's show nothing.
    {"ShownOnALineOfNoAlternative", "^_the^what", '.',
     "the alternative \"_the\" answers nearly every line that ends in \".\" (as \"tx.\")"},
};

class AlternativeTrapTest : public ::testing::TestWithParam<AlternativeCase> {};

TEST_P(AlternativeTrapTest, GivesItsFinding) {
  const AlternativeCase& c = GetParam();
  AlternativeTrapFinder finder;
  const std::vector<std::string> messages = finder.Find(c.pattern, c.endMark);
  if (std::string(c.finding).empty()) {
    EXPECT_TRUE(messages.empty()) << messages.front();
    return;
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].substr(0, std::string(c.finding).size()), c.finding) << messages[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, AlternativeTrapTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace murlo::tools

// The index of a reply file: which blocks it names as candidates for a line
// (a table of files, lines and candidates), what it keeps, and the builds it
// refuses.
#include "conversation/reply_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "platform/console.h"
#include "support/test_support.h"

namespace murlo {
namespace {

using testing::Crlf;

// The file of `patterns`, one block each with one reply line.
std::string FileOf(const std::vector<std::string>& patterns) {
  std::string file;
  for (const std::string& pattern : patterns) file += pattern + "\nReply.\n---\n";
  return Crlf(file);
}

struct CandidateCase {
  const char* name;
  std::vector<std::string> patterns;
  const char* line;
  std::vector<uint32_t> candidates;
  bool barMode = false;
  const char* barText = "|pets|";
};

class ReplyIndexCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(ReplyIndexCandidates, NameEveryBlockThatCouldMatchInFileOrder) {
  const CandidateCase& c = GetParam();
  const std::string bytes = FileOf(c.patterns);
  TextFile file;
  file.OpenMemory(bytes.data(), bytes.size());
  ReplyIndex index;
  ASSERT_TRUE(index.Build(file, false, std::size_t{1} << 20));
  EXPECT_EQ(index.BlockCount(), c.patterns.size());

  MemoryBackend backend;
  auto state = testing::MakeState(backend);
  AssignText(state->inputLine.cells, c.line);
  AssignText(state->captureSlots.barText, c.barText);
  MatchLine line;
  PrepareMatchLine(*state, line);
  std::vector<uint32_t> candidates;
  index.Candidates(line, c.barMode, state->captureSlots.barText, candidates);
  EXPECT_EQ(candidates, c.candidates);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyIndexCandidates,
    ::testing::Values(
        CandidateCase{"PlainRunsThatTheLineHolds",
                      {"tell me about cats *", "tell me about dogs *", "tell me about cat *"},
                      "Tell me about dogs and cats.",
                      {1}},
        // Letters without case; the run is upper-cased as the line is.
        CandidateCase{"LettersWithoutCase", {"HeLLo", "bye"}, "hello there.", {0}},
        // The run ends at the first "_", "@", "#", "*" or "^"; a leading "_"
        // is passed over.
        CandidateCase{"RunsEndAtTheLanguagesCharacters",
                      {"my dog_is", "_cat_", "zebra@lion", "horse#1", "bird*", "fish^x"},
                      "my dog and a cat, a zebra, a horse, a bird and a fish.",
                      {0, 1, 2, 3, 4, 5}},
        CandidateCase{"RunsTheLineLacks",
                      {"my dog_is", "_cat_", "zebra@lion", "horse#1", "bird*", "fish^x"},
                      "my do, a ca, a zebr, a hors, a bir and a fis.",
                      {}},
        // Patterns without a plain run are candidates for every line.
        CandidateCase{"BlocksWithoutARun",
                      {"#1 is #2", "nothing", "*", "^a^b", "@home", "__x", "", "_"},
                      "what?",
                      {0, 2, 3, 4, 5, 6, 7}},
        // Short runs are keys of their own length.
        CandidateCase{"ShortRuns", {"a", "hi", "ok_", "yes"}, "a hi, yes.", {0, 1, 3}},
        // Outside bar mode a continuation pattern is an ordinary one.
        CandidateCase{
            "ContinuationPatternOutsideBarMode", {"\\pets|yes", "yes"}, "\\PETS|YES.", {0, 1}},
        // In bar mode only continuation blocks whose hidden text begins as
        // the bar text does, whatever the line.
        CandidateCase{"BarModeContinuationsOfTheBarText",
                      {"\\pets|yes", "yes", "\\cats|yes", "\\PETS|#1", "\\pet", "\\petsy|no"},
                      "nothing at all.",
                      {0, 3, 5},
                      true},
        // Of a longer hidden text its first eight characters are looked at.
        CandidateCase{"BarModeLongHiddenText",
                      {"\\holidaysx|yes", "\\holidaysy|yes", "\\holiday|yes"},
                      "yes.",
                      {0, 1},
                      true,
                      "|holidaysx|"},
        CandidateCase{"BarModeEmptyBarText", {"\\|yes", "\\pets|yes"}, "yes.", {}, true, "||"},
        CandidateCase{"BarModeWithoutClosingBar", {"\\pets|yes"}, "yes.", {}, true, "|pets"}),
    [](const ::testing::TestParamInfo<CandidateCase>& info) { return info.param.name; });

TEST(ReplyIndex, KeepsTheBytesOfASmallFileAndThePlacesOfItsBlocks) {
  const std::string bytes = Crlf("one\nA.\n---\ntwo\nB.\n---\nthr") + "\x1a" + "ee";
  TextFile file;
  file.OpenMemoryInChunks(bytes.data(), bytes.size(), 5);
  ReplyIndex index;
  ASSERT_TRUE(index.Build(file, true, std::size_t{1} << 20));
  EXPECT_TRUE(index.HoldsBytes());
  // The bytes before the end mark, as the readers see them.
  EXPECT_EQ(std::string(index.Bytes().begin(), index.Bytes().end()),
            bytes.substr(0, bytes.find('\x1a')));
  ASSERT_EQ(index.BlockCount(), 2u);
  EXPECT_EQ(index.BlockOffset(0), 0u);
  EXPECT_EQ(index.BlockOffset(1), 14u);
  EXPECT_TRUE(index.HasCutOffPattern());
  EXPECT_EQ(index.CutOffPatternOffset(), 28u);
  EXPECT_EQ(TextView(index.LastPattern()), "thr");
}

TEST(ReplyIndex, RefusesABuildOverItsMemoryLimitOrAfterTheBreakKey) {
  std::string bytes;
  for (int block = 0; block < 10000; ++block)
    bytes += "word" + std::to_string(block) + "\r\n---\r\n";
  TextFile file;
  ReplyIndex index;
  file.OpenMemory(bytes.data(), bytes.size());
  EXPECT_FALSE(index.Build(file, false, 64 * 1024));
  EXPECT_EQ(index.BlockCount(), 0u);
  file.OpenMemory(bytes.data(), bytes.size());
  EXPECT_FALSE(index.Build(file, true, bytes.size() - 1));  // the bytes alone are too many
  file.OpenMemory(bytes.data(), bytes.size());
  ASSERT_TRUE(index.Build(file, false, std::size_t{1} << 20));
  EXPECT_EQ(index.BlockCount(), 10000u);
  EXPECT_LT(index.MemoryBytes(), std::size_t{200} * 1024);

  RequestBreak();
  file.OpenMemory(bytes.data(), bytes.size());
  EXPECT_FALSE(index.Build(file, false, std::size_t{1} << 20));
  ClearBreakRequest();
}

}  // namespace
}  // namespace murlo

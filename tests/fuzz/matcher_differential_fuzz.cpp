// Differential fuzz target of the reply matcher: MatchReplyPattern, with its
// quick refusals (a character of the plain prefix that the line lacks, a
// leading run of ordinary characters that the line does not hold), against
// ScanReplyPattern, the matcher's steps as they stand, from the same
// captures. Results, captures and the pattern must agree exactly. The same
// pattern as a row of the topic table: DetectTopic, with its quick refusals
// (a character or a pair of neighbours the line lacks), against the row's
// plain scan.
//
// Input: a flag byte, then the pattern up to the first LF, the line up to the
// next LF, and the bar text. With flag bit 0 the bytes are mapped onto a
// small alphabet of letters and the pattern language's characters, so that
// partial matches, restarts and captures are common.
#include <cstdint>
#include <string>
#include <string_view>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "conversation/topic_detection.h"
#include "fuzz_support.h"

namespace {

constexpr char kAlphabet[] = "abAB _#*@^\\.?!|1";

// The next part of the input, mapped onto kAlphabet when `mapped`.
std::string NextPart(std::string_view& rest, bool mapped) {
  std::string part(murlo::fuzz::NextPart(rest));
  if (mapped) {
    for (char& c : part) c = kAlphabet[static_cast<unsigned char>(c) % (sizeof kAlphabet - 1)];
  }
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace murlo;
  if (size == 0) return 0;
  MemoryBackend backend;
  auto state = fuzz::MakeState(backend);
  const bool mapped = (data[0] & 1) != 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string pattern = NextPart(rest, mapped);
  const std::string text = NextPart(rest, mapped);
  const std::string bar = NextPart(rest, mapped);

  AssignText(state->patternLine,
             std::string_view(pattern).substr(0, sizeof state->patternLine - 1));
  AssignText(state->inputLine.cells, std::string_view(text).substr(0, kInputCells - 1));
  if (data[0] & 2) {
    for (auto& slot : state->captureSlots.numbered) AssignText(slot, "old");
    AssignText(state->captureSlots.starPhrase, "old phrase");
  }
  fuzz::CompareReplyMatchers(*state, 0);

  LanguagePack& pack = state->languagePack;
  AssignText(pack.topics[0].pattern, std::string_view(pattern).substr(0, kPatternCells));
  pack.lastTopic = 0;
  state->currentTopic = -1;
  DetectTopic(*state);
  const bool topicScanned = TopicPatternMatches(pack.topics[0].pattern, state->inputLine.cells);
  if ((state->currentTopic == 0) != topicScanned) std::abort();

  // Bar mode: the matcher starts after the continuation check.
  fuzz::SetBarText(*state, bar);
  const int start = ContinuationStart(*state);
  if (start >= 0) fuzz::CompareReplyMatchers(*state, start);
  return 0;
}

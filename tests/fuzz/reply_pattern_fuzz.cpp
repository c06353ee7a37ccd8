// Fuzz target of the two pattern matchers. The input is a flag byte, then a
// pattern up to the first LF, then the person's line up to the next LF, then
// a bar text. The reply matcher runs from the start and, in bar mode, from
// where the continuation check says; its quick refusal must never change a
// result or a capture. The topic matcher runs on the same pattern and line,
// alone and through DetectTopic, which must agree. Every run must end (a hang
// is a finding) and leave the pattern as it was.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "conversation/topic_detection.h"
#include "fuzz_support.h"

namespace {

// Runs the reply matcher with and without its quick refusal from the same
// captures; aborts when they differ.
void CheckReplyMatcher(murlo::ChatState& state, int start) {
  using namespace murlo;
  fuzz::CompareReplyMatchers(state, start);
  if (TextLength(state.captureSlots.starPhrase) >= sizeof state.captureSlots.starPhrase) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace murlo;
  if (size == 0) return 0;
  MemoryBackend backend;
  auto state = fuzz::MakeState(backend);
  const uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view pattern = fuzz::NextPart(rest);
  const std::string_view line = fuzz::NextPart(rest);
  const std::string_view bar = fuzz::NextPart(rest);

  // The pattern as the block reader leaves it (at most 79 characters), the
  // line as the conversation loop does (at most 80 and a NUL).
  AssignText(state->patternLine, pattern.substr(0, sizeof state->patternLine - 1));
  AssignText(state->inputLine.cells, line.substr(0, kInputCells - 1));
  if (flags & 1) {
    // Captures left from earlier lines.
    for (auto& slot : state->captureSlots.numbered) AssignText(slot, "old");
    AssignText(state->captureSlots.starPhrase, "old phrase");
  }

  CheckReplyMatcher(*state, 0);
  if (flags & 2) {
    // Bar mode: a bar text as the interpreter records it.
    fuzz::SetBarText(*state, bar);
    const int start = ContinuationStart(*state);
    if (start >= 0) CheckReplyMatcher(*state, start);
  }

  // The topic matcher: alone, and as the first row of a table.
  TopicEntry& row = state->languagePack.topics[0];
  ClearText(row.pattern);
  AssignText(row.pattern, pattern);  // a pattern may fill all 79 cells
  const bool topic = TopicPatternMatches(row.pattern, state->inputLine.cells);
  state->languagePack.lastTopic = 0;
  state->currentTopic = 7;
  DetectTopic(*state);
  if ((state->currentTopic == 0) != topic) std::abort();
  return 0;
}

// Differential fuzz target of the reply matcher: MatchReplyPattern, with its
// quick refusals (a character of the plain prefix that the line lacks, a
// leading run of ordinary characters that the line does not hold), against
// ScanReplyPattern, the matcher's steps as they stand, from the same
// captures. Results, captures and the pattern must agree exactly.
//
// Input: a flag byte, then the pattern up to the first LF, the line up to the
// next LF, and the bar text. With flag bit 0 the bytes are mapped onto a
// small alphabet of letters and the pattern language's characters, so that
// partial matches, restarts and captures are common.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "platform/memory_backend.h"

namespace {

constexpr char kAlphabet[] = "abAB _#*@^\\.?!|1";

std::string NextPart(std::string_view& rest, bool mapped) {
  const std::size_t end = rest.find('\n');
  std::string part(rest.substr(0, end));
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (mapped) {
    for (char& c : part) c = kAlphabet[static_cast<unsigned char>(c) % (sizeof kAlphabet - 1)];
  }
  return part;
}

void Compare(murlo::ChatState& state, int start) {
  using namespace murlo;
  MatchLine line;
  PrepareMatchLine(state, line);
  const CaptureSlots before = state.captureSlots;
  char pattern[sizeof state.patternLine];
  std::memcpy(pattern, state.patternLine, sizeof pattern);

  const bool reference = ScanReplyPattern(state, line, start);
  const CaptureSlots referenceCaptures = state.captureSlots;
  state.captureSlots = before;
  const bool fast = MatchReplyPattern(state, line, start);
  if (fast != reference) std::abort();
  if (std::memcmp(&referenceCaptures, &state.captureSlots, sizeof referenceCaptures) != 0) {
    std::abort();
  }
  if (std::memcmp(pattern, state.patternLine, sizeof pattern) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace murlo;
  if (size == 0) return 0;
  MemoryBackend backend;
  auto state = std::make_unique<ChatState>();
  state->console.SetBackend(&backend);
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
  Compare(*state, 0);

  // Bar mode: the matcher starts after the continuation check.
  ClearText(state->captureSlots.barText);
  const std::string_view hidden =
      std::string_view(bar).substr(0, sizeof state->captureSlots.barText - 3);
  state->captureSlots.barText[0] = '|';
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    state->captureSlots.barText[i + 1] = hidden[i] == '|' ? '-' : hidden[i];
  }
  state->captureSlots.barText[hidden.size() + 1] = '|';
  const int start = ContinuationStart(*state);
  if (start >= 0) Compare(*state, start);
  return 0;
}

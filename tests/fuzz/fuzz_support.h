// Helpers shared by the fuzz targets: a fresh state on the memory backend,
// a private directory for files on disk, an input split at its LF bytes, the
// reply matcher run with and without its quick refusals, and a bar text as
// the reply interpreter records it. A helper that finds a fault aborts, as a
// fuzz target must.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "chat_state.h"
#include "conversation/reply_matching.h"
#include "platform/memory_backend.h"

namespace murlo::fuzz {

// A fresh, zeroed state with its console on `backend`.
inline std::unique_ptr<ChatState> MakeState(MemoryBackend& backend) {
  auto state = std::make_unique<ChatState>();
  state->console.SetBackend(&backend);
  return state;
}

// A private directory (with a closing "/") made on first use and removed
// with everything in it when the fuzzer ends.
inline const std::string& ScratchDirectory() {
  static std::string directory;
  if (directory.empty()) {
    char pattern[] = "/tmp/murlo-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) std::abort();
    directory = std::string(made) + "/";
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    });
  }
  return directory;
}

// The bytes of `rest` up to its first LF (all of them when it holds none);
// `rest` goes on after that LF.
inline std::string_view NextPart(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return part;
}

// Runs the reply matcher from `start` with its quick refusals
// (MatchReplyPattern) and as its steps stand (ScanReplyPattern), both from
// the same captures; aborts when the results or the captures differ or the
// pattern line changed. The captures of MatchReplyPattern are left.
inline void CompareReplyMatchers(ChatState& state, int start) {
  MatchLine line;
  PrepareMatchLine(state, line);
  const CaptureSlots before = state.captureSlots;
  char pattern[sizeof state.patternLine];
  std::memcpy(pattern, state.patternLine, sizeof pattern);

  const bool scanned = ScanReplyPattern(state, line, start);
  const CaptureSlots afterScan = state.captureSlots;
  state.captureSlots = before;
  const bool matched = MatchReplyPattern(state, line, start);
  if (matched != scanned) std::abort();
  if (std::memcmp(&afterScan, &state.captureSlots, sizeof afterScan) != 0) std::abort();
  if (std::memcmp(pattern, state.patternLine, sizeof pattern) != 0) std::abort();
}

// Sets the bar text to "|" `hidden` "|", `hidden` cut to fit the cells and
// each '|' in it shown as '-', the rest of the cells NUL.
inline void SetBarText(ChatState& state, std::string_view hidden) {
  auto& barText = state.captureSlots.barText;
  ClearText(barText);
  hidden = hidden.substr(0, sizeof barText - 3);
  barText[0] = '|';
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    barText[i + 1] = hidden[i] == '|' ? '-' : hidden[i];
  }
  barText[hidden.size() + 1] = '|';
}

}  // namespace murlo::fuzz

// A PackTrace that keeps what the engine reported while it answered one
// line: the topic row, each reply file searched and the block that matched
// in it (with the captures then), the candidate picked, the fallback line,
// the unknown codes of the typed row, and what the log got. ask --explain
// prints it; test and check read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "conversation/pack_trace.h"

namespace murlo {
struct ChatState;
}

namespace murlo::tools {

class ToolBackend;

struct SearchRecord {
  std::string path;  // the reply file as the engine named it
  bool opened = false;
  bool continuation = false;  // a search in bar mode, for continuation blocks only
  std::string barText;        // the bar text of that search
  int blocksRead = 0;
  std::uint64_t lastBlockOffset = 0;
  bool matched = false;
  std::uint64_t blockOffset = 0;  // of the block that matched (its pattern line)
  std::string pattern;            // that pattern line, as the engine read it
  int offered = 0;                // reply lines it offers
  std::string numbered[10];       // the captures right after it matched
  std::string starPhrase;
};

struct FallbackRecord {
  bool used = false;
  std::string path;
  int lineNumber = 0;  // from 1; 0 when no line was read
  int count = 0;
};

class TraceRecorder : public PackTrace {
 public:
  // `state` is read when a hook fires; `backend` (may be null) tells where in
  // the typed record the reply begins and ends.
  TraceRecorder(ChatState* state, const ToolBackend* backend) : state_(state), backend_(backend) {}
  void SetState(ChatState* state) { state_ = state; }

  void Reset();

  void TopicDetected(int row) override;
  void ReplyFileOpened(const char* path, bool opened) override;
  void BlockRead(std::uint64_t offset) override;
  void BlockMatched(int offered) override;
  void ReplyChosen(int candidateCount, int chosen) override;
  void UnknownCode(int position) override;
  void FallbackChosen(const char* path, int lineNumber, int count) override;
  void Logged(std::string_view bytes) override;

  int topicRow = -2;  // -1: no row matched (topic kept); -2: topic detection did not run
  std::vector<SearchRecord> searches;
  bool replyTyped = false;
  int candidateCount = 0;
  int chosen = 0;
  std::string chosenRow;           // the row typed, as it stood in the response buffer
  std::size_t typedAtPick = 0;     // length of the typed record when the row was picked
  std::size_t typedAtLastLog = 0;  // ... at the last log append
  FallbackRecord fallback;
  std::vector<int> unknownCodes;  // positions of "~" in the typed row
  std::string logged;
  // Set to have every block start kept, also outside a search (check walks
  // a whole reply file with the block reader).
  bool keepBlockOffsets = false;
  std::vector<std::uint64_t> blockOffsets;

 private:
  std::size_t TypedLength() const;

  ChatState* state_;
  const ToolBackend* backend_;
};

}  // namespace murlo::tools

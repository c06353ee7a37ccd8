// Recording what the engine reports (see trace_recorder.h).
#include "trace_recorder.h"

#include "chat_state.h"
#include "tool_backend.h"

namespace murlo::tools {

// Collects the engine's reports about one line into fields that are read afterwards.
// ToolSession::Run calls Reset first, because searches, codes and log text are appended from then
// on. ReplyFileOpened adds a search record, BlockRead updates the latest one and BlockMatched
// completes it; these read the chat state, so SetState has to come before a search. ReplyChosen
// and Logged note the length of the console record, which gives Run its offsets.
void TraceRecorder::Reset() {
  topicRow = -2;
  searches.clear();
  replyTyped = false;
  candidateCount = 0;
  chosen = 0;
  chosenRow.clear();
  typedAtPick = 0;
  typedAtLastLog = 0;
  fallback = FallbackRecord{};
  unknownCodes.clear();
  logged.clear();
  blockOffsets.clear();
}

std::size_t TraceRecorder::TypedLength() const {
  return backend_ != nullptr ? backend_->typed().size() : 0;
}

void TraceRecorder::TopicDetected(int row) {
  topicRow = row;
}

void TraceRecorder::ReplyFileOpened(const char* path, bool opened) {
  SearchRecord search;
  search.path = path;
  search.opened = opened;
  search.continuation = state_->barMode;
  search.barText = std::string(TextView(state_->captureSlots.barText));
  searches.push_back(std::move(search));
}

void TraceRecorder::BlockRead(std::uint64_t offset) {
  // Comes before the check below, so offsets are also kept for blocks read outside a search.
  if (keepBlockOffsets) blockOffsets.push_back(offset);
  if (searches.empty()) return;  // a block reader run outside SearchReplyFile
  ++searches.back().blocksRead;
  searches.back().lastBlockOffset = offset;
}

void TraceRecorder::BlockMatched(int offered) {
  if (searches.empty()) return;
  SearchRecord& search = searches.back();
  search.matched = true;
  // The block read last is the one that matched.
  search.blockOffset = search.lastBlockOffset;
  search.pattern = std::string(TextView(state_->patternLine));
  search.offered = offered;
  // Copied as text now, since later lines can change the captures.
  for (int slot = 0; slot < 10; ++slot)
    search.numbered[slot] = std::string(TextView(state_->captureSlots.numbered[slot]));
  search.starPhrase = std::string(TextView(state_->captureSlots.starPhrase));
}

void TraceRecorder::ReplyChosen(int count, int row) {
  replyTyped = true;
  candidateCount = count;
  chosen = row;
  chosenRow = std::string(TextView(state_->responseBuffer.rows[row]));
  // Run skips one byte from here, the blank before the reply.
  typedAtPick = TypedLength();
}

void TraceRecorder::UnknownCode(int position) {
  unknownCodes.push_back(position);
}

void TraceRecorder::FallbackChosen(const char* path, int lineNumber, int count) {
  fallback.used = true;
  fallback.path = path;
  fallback.lineNumber = lineNumber;
  fallback.count = count;
}

void TraceRecorder::Logged(std::string_view bytes) {
  logged.append(bytes);
  // Each log write replaces the offset, so the last one stands.
  typedAtLastLog = TypedLength();
}

}  // namespace murlo::tools

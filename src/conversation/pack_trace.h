// What the conversation engine tells a tool that watches it answer a line
// (the pack authors' tool: which topic row matched, which block of which file
// answered, which candidate was typed, which fallback line was read, what the
// log got). The program leaves ChatState::trace null and nothing is reported.
//
// Invariant: a hook only observes. The engine reads and writes exactly the
// same state, files and screen with a watcher as without one.
#pragma once

#include <cstdint>
#include <string_view>

namespace murlo {

class PackTrace {
 public:
  virtual ~PackTrace() = default;

  // DetectTopic: the row whose pattern matched; -1 when none did and the
  // current topic was kept.
  virtual void TopicDetected(int /*row*/) {}
  // SearchReplyFile: the name of the reply file it opens, and whether it opened.
  virtual void ReplyFileOpened(const char* /*path*/, bool /*opened*/) {}
  // ReadReplyBlock: a block's pattern line begins at byte `offset` of the
  // file; reported for every block read, tested or not.
  virtual void BlockRead(uint64_t /*offset*/) {}
  // ReadReplyBlock: the block last reported by BlockRead matched and offers
  // `offered` reply lines.
  virtual void BlockMatched(int /*offered*/) {}
  // TypeReply: row `chosen` of the `candidateCount` candidates is typed.
  virtual void ReplyChosen(int /*candidateCount*/, int /*chosen*/) {}
  // TypeReply: the "~" at `position` of the typed row begins a code that does
  // nothing (an unknown letter, or the row ends inside the code).
  virtual void UnknownCode(int /*position*/) {}
  // TypeFallbackReply: the file opened and the number of the line read
  // (from 1; 0 when no line was read) among the `count` lines it may choose.
  virtual void FallbackChosen(const char* /*path*/, int /*lineNumber*/, int /*count*/) {}
  // LogText, LogLine, LogNumber: the bytes appended to the log, reported
  // also while the log is off.
  virtual void Logged(std::string_view /*bytes*/) {}
};

}  // namespace murlo

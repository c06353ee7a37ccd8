// Reply-file matching: the first block of a reply file whose pattern matches
// the person's line answers it; patterns capture words and phrases of the
// line into the capture slots on the way.
#pragma once

#include <cstdint>

#include "chat_state.h"
#include "conversation/match_line.h"

namespace murlo {

// Whether a pattern byte ends the plain run of a pattern: the ordinary
// characters at its start (after a leading "_"), which must occur in the
// line as they stand, upper-cased, before the pattern can match or capture.
constexpr bool EndsPlainRun(char c) {
  return c == '\0' || c == '_' || c == '@' || c == '#' || c == '*' || c == '^';
}

// Tests patternLine against inputLine, starting at pattern position
// `startPosition` (which is also the restart position when it is above 0, as
// after a continuation check). Writes the capture slots.
bool MatchReplyPattern(ChatState& state, int startPosition);
// The same against a prepared line.
bool MatchReplyPattern(ChatState& state, const MatchLine& line, int startPosition);
// The same without the quick refusal of a pattern whose plain prefix needs a
// character the line lacks; the results and captures of the two never differ
// (the fuzz target checks it).
bool ScanReplyPattern(ChatState& state, const MatchLine& line, int startPosition);

// Whether patternLine is a continuation pattern that fits barText: the
// pattern position the matcher starts at when it does, -1 when it does not
// (not a continuation pattern, another bar text, or an empty one).
int ContinuationStart(const ChatState& state);

// Searches languageDirectory + replyFileName + "." + activeLanguageCode +
// lineKind; has the first matching block's reply lines typed and sets
// replyFound when a reply was typed. A file that cannot be opened ends the
// search at once with replyFound clear.
void SearchReplyFile(ChatState& state);
// The same with inputLine prepared already.
void SearchReplyFile(ChatState& state, const MatchLine& line);

}  // namespace murlo

// Topic detection: the first topic whose keyword pattern occurs in the
// person's line becomes the current topic.
#pragma once

namespace murlo {

struct ChatState;
struct MatchLine;

// Whether the keyword pattern (79 cells, ends at its first NUL or after the
// 79th) occurs in the NUL-terminated line.
bool TopicPatternMatches(const char (&pattern)[79], const char* line);

// Sets currentTopic to the first matching row of 0 ... lastTopic; leaves it
// unchanged when none matches.
void DetectTopic(ChatState& state);
// The same with inputLine prepared already.
void DetectTopic(ChatState& state, const MatchLine& line);

}  // namespace murlo

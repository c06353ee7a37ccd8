// Reply-file matching: the first block of a reply file whose pattern matches
// the person's line answers it; patterns capture words and phrases of the
// line into the capture slots on the way.
#pragma once

namespace murlo {

struct ChatState;

// Tests patternLine against inputLine, starting at pattern position
// `startPosition` (which is also the restart position when it is above 0, as
// after a continuation check). Writes the capture slots.
bool MatchReplyPattern(ChatState& state, int startPosition);

// Searches languageDirectory + replyFileName + "." + activeLanguageCode +
// lineKind; has the first matching block's reply lines typed and sets
// replyFound when a reply was typed. A file that cannot be opened ends the
// search at once with replyFound clear.
void SearchReplyFile(ChatState& state);

}  // namespace murlo

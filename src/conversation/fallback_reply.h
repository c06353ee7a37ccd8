// Fallback replies (no reply file answered) and idle remarks (the person was
// silent): one random line of a file of the pack, typed as a reply.
#pragma once

namespace murlo {

struct ChatState;

// idleReply chooses the occasion: set for an idle remark, clear for a
// fallback reply to a line of kind lineKind.
void TypeFallbackReply(ChatState& state);

}  // namespace murlo

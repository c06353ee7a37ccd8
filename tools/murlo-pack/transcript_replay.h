// murlo-pack test: replays transcripts against the pack as it is now. Each
// person's line is answered by the engine in order (so topics, bar mode and
// captures carry over as they did), and the recorded reply must be one that
// the pack can give now: an expansion of a candidate line of the block that
// answers the line now, or of a line of the fallback file when no block does.
// A recorded line without an end mark (and shorter than the 79 characters
// the log keeps) is an idle remark's line, as the log writes it; its reply
// must be a line of the idle remarks file. The state then
// goes on as if the recorded reply had been typed.
//
// A recorded reply matches a candidate typed as the screen shows it (ask's
// output) or as the log gets it (a MURLO.LOG: "**" for a time, no date
// numbers, a line end after the age); weekday and month names are tried for
// every date. Each header block of a log starts a new conversation with its
// names (unless --name or --chatter are given).
#pragma once

#include <iosfwd>

#include "arguments.h"

namespace murlo::tools {

// Prints one line per failed exchange and the summary "N passed, M failed";
// returns 1 on any failure (or a pack that does not load), else 0.
int RunTranscriptTest(const ToolArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace murlo::tools

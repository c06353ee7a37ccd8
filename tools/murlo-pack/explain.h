// How a reply was found, in words: the lines that ask --explain prints before
// each reply (each begins with "# ", which a transcript passes over), built
// from what the engine reported while it answered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tool_session.h"

namespace murlo::tools {

// "file:line" of the line that holds byte `offset` of `path` (the editor's
// numbering); `path` alone when the file cannot be read.
std::string OffsetLocation(const std::string& path, std::uint64_t offset);

// The captures a reply pattern names, with what they hold now: #1="Tom" *="...".
std::string CaptureList(const SearchRecord& search);

// The explanation of the last line the session answered (or did not).
std::vector<std::string> ExplainAnswer(ToolSession& session, const Reply& reply);

}  // namespace murlo::tools

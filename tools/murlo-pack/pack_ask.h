// murlo-pack ask: the person's lines from stdin, each printed with the
// chatter's reply as the program would type it ("> " and the line with its
// end mark, then two blanks and the reply: the log's own format, so the
// output is a transcript that murlo-pack test replays). With --explain each
// reply is preceded by "# " lines telling how it was found.
#pragma once

#include <iosfwd>

#include "arguments.h"

namespace murlo::tools {

// Returns the exit code: 0, or 1 when the pack cannot be loaded.
int RunAsk(const ToolArguments& arguments, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace murlo::tools

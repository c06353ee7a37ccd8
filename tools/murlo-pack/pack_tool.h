// murlo-pack: the commands for people who write language packs (check, ask,
// test, convert) and its help text.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace murlo::tools {

// Runs the command in `arguments` (argv without the program name). Returns
// the exit code: 0 success, 1 findings, failures or refusals, 2 a usage error.
int RunPackTool(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                std::ostream& err);

// The text of --help.
extern const char kHelpText[];

}  // namespace murlo::tools

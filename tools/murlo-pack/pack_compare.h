// murlo-pack check --compare DIR1 CODE1 DIR2 CODE2: warns about what one
// language pack has and the other lacks, as when a translation falls behind:
// topics (by the base name of their reply files), topic and general reply
// files, and differing numbers of blocks and of fallback and idle lines.
#pragma once

#include <iosfwd>
#include <string>

#include "arguments.h"
#include "findings.h"

namespace murlo::tools {

void ComparePacks(const std::string& directory1, const std::string& code1,
                  const std::string& directory2, const std::string& code2, Findings& findings);

// Prints the findings; 1 when a pack cannot be read (its topic table is missing).
int RunCompare(const ToolArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace murlo::tools

// murlo-pack check --program DIR: the data files of a program directory as
// the program reads them when started in DIR: murlo.ini (21 lines read by
// position), murlo.dta (the profiles, closed by "***") and murlo.lan (the
// languages, closed by "---"), and every language pack that murlo.lan names.
#pragma once

#include <iosfwd>
#include <string>

#include "arguments.h"
#include "findings.h"

namespace murlo::tools {

// `directory` is the prefix of the directory the program starts in.
void CheckProgramDirectory(const std::string& directory, Findings& findings);

// Prints the findings; 1 when one is an error.
int RunProgramCheck(const ToolArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace murlo::tools

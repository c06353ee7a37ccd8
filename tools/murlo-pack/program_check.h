// murlo-pack check --program DIR: the data files of a program directory as
// the program reads them when started in DIR: murlo.ini (21 lines read by
// position), murlo.dta (the profiles, closed by "***") and murlo.lan (the
// languages, closed by "---"), and every language pack that murlo.lan names.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "arguments.h"
#include "findings.h"
#include "pack_check.h"

namespace murlo::tools {

// `directory` is the prefix of the directory the program starts in; `packs`
// gets the closing line of each pack checked.
void CheckProgramDirectory(const std::string& directory, Findings& findings,
                           std::vector<CheckSummary>* packs = nullptr);

// Prints the findings, each pack's closing line and one for them all; 1 when
// one is an error.
int RunProgramCheck(const ToolArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace murlo::tools

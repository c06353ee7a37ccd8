// How a program of the project reports output that never arrived (a full
// disk, a closed pipe): one line, the same in murlo and murlo-pack.
#pragma once

#include <string>

namespace murlo {

// "PROGRAM: cannot write the output", with ": " and the cause when a write
// set errorNumber; 0 names no cause, so the line never says "Success".
std::string OutputFailureLine(const std::string& program, int errorNumber);

}  // namespace murlo

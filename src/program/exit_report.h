// src/program: the top of the program, which calls every folder below it.
//
// The lines the program leaves on standard error once the terminal is back:
// the full path of the data file that ended it and what to do, and where a
// data directory made on this run is. The screens' own messages stay as
// they are; these only add what a screen of 80 columns cannot hold.
#pragma once

#include <string>

namespace murlo {

struct FileFailure;

// "murlo: /full/path/murlo.ini: no such file; run murlo in your data
// directory or see murlo(1)"; empty when no data file ended the program.
// A relative path is taken from `currentDirectory` (absolute).
std::string FileFailureLine(const FileFailure& failure, const std::string& currentDirectory);

// The note after a run that made the data directory.
std::string DataDirectoryMadeLine(const std::string& directory, const std::string& sample);

}  // namespace murlo

// src/program: the top of the program, which calls every folder below it.
//
// Where the program runs: the directory named on the command line; else the
// current directory when it holds murlo.ini; else the person's data
// directory, ${XDG_DATA_HOME:-~/.local/share}/murlo/, which is made from the
// bundled sample data the first time. Directories here end with '/'.
#pragma once

#include <string>

namespace murlo {

struct DataDirectoryChoice {
  std::string directory;    // where to run; empty: stay in the current directory
  bool needsSetUp = false;  // the data directory does not exist yet
  std::string sample;       // needsSetUp: the sample data to make it from
  std::string problem;      // not empty: the program cannot run (one line)
};

// ${xdgDataHome}/murlo/, or ${home}/.local/share/murlo/ when xdgDataHome is
// unset, empty or relative (such a value is to be ignored); empty when
// neither gives an absolute directory.
std::string DataDirectoryFor(const char* xdgDataHome, const char* home);

// The same for this process; HOME falls back to the password database.
std::string PersonalDataDirectory();

// Whether `directory` ("" for the current one) holds murlo.ini, in any letter case.
bool HoldsSettingsFile(const std::string& directory);

// The bundled sample data of the program at `executable`: the share/murlo/
// that an installation puts beside its bin/, or the checkout's sample/ for a
// program in its build tree; empty when there is none.
std::string SampleDirectoryFor(const std::string& executable);
// The same for this process.
std::string OwnSampleDirectory();

// The choice for `given` (the DIR operand, empty when none) in this process.
DataDirectoryChoice ChooseDataDirectory(const std::string& given);

// Makes `directory` (absolute) as a copy of `sample`: the parents are made
// with mode 0700 when missing, the copy is made beside it and renamed into
// place, so that a copy cut short never passes for a data directory. One
// that another Murlo made meanwhile is kept. False with a one-line `problem`.
bool SetUpDataDirectory(const std::string& directory, const std::string& sample,
                        std::string& problem);

}  // namespace murlo

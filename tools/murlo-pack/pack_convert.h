// murlo-pack convert: pack files between UTF-8 (for editing) and CP437 (what
// the program reads), with CR LF line ends either way (a lone LF or CR
// becomes CR LF). A file is replaced atomically, and only when all of it
// converts: a character that CP437 cannot hold is refused with its line, and
// the file is left as it was.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "arguments.h"

namespace murlo::tools {

// Returns the exit code: 0, or 1 when a file was refused or not written.
int RunConvert(const ToolArguments& arguments, std::ostream& out, std::ostream& err);

// Why a file is refused: the line (an editor's numbering) and what is wrong there.
struct ConvertProblem {
  int line;
  std::string message;
};

// The conversions on bytes; false, with the problems, when refused.
bool ConvertToCp437(const std::string& utf8, std::string& cp437,
                    std::vector<ConvertProblem>& problems);
bool ConvertToUtf8(const std::string& cp437, std::string& utf8,
                   std::vector<ConvertProblem>& problems);

}  // namespace murlo::tools

// The lines after the program (see exit_report.h): one table row per way a
// data file ends the program, with the hint that helps there.
#include "program/exit_report.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "chat_state.h"

namespace murlo {

namespace {

struct FailureHint {
  FileFailureKind kind;
  std::string_view hint;
};

// A kind with no row here, such as kNone, makes FileFailureLine return an empty string, so a new
// kind needs a row before its failure is reported.
constexpr FailureHint kHints[] = {
    {FileFailureKind::kSettingsOpen, "run murlo in your data directory or see murlo(1)"},
    {FileFailureKind::kUsersOpen, "check the last line of murlo.ini or see murlo(1)"},
    {FileFailureKind::kUsersData, "end it with a line *** or see murlo(1)"},
    {FileFailureKind::kPackOpen, "check murlo.lan or see murlo(1)"},
};

std::string Reason(const FileFailure& failure) {
  // Decided by kind before errorNumber is looked at, since an unclosed list is a fault in the
  // content.
  if (failure.kind == FileFailureKind::kUsersData) return "the profile list is not closed";
  switch (failure.errorNumber) {
    case ENOENT:
      return "no such file";
    case ENOTDIR:
      return "a part of the path is not a directory";
    case EISDIR:
      return "not a regular file";
    case EACCES:
      return "permission denied";
    default: {
      std::string text = std::strerror(failure.errorNumber);
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] + 32);
      return text;
    }
  }
}

}  // namespace

std::string FileFailureLine(const FileFailure& failure, const std::string& currentDirectory) {
  for (const FailureHint& row : kHints) {
    if (row.kind != failure.kind) continue;
    std::string line = "murlo: ";
    const std::string_view path = TextView(failure.path);
    if (path.empty() || path[0] != '/') {
      line += currentDirectory;
      // The root directory already ends with '/': "/" and "murlo.ini" give "/murlo.ini", not
      // "//murlo.ini".
      if (line.back() != '/') line += '/';
    }
    line += path;
    line += ": ";
    line += Reason(failure);
    line += "; ";
    line += row.hint;
    return line;
  }
  // An ordinary exit ends here; main tests for the empty string before it adds a newline.
  return {};
}

std::string DataDirectoryMadeLine(const std::string& directory, const std::string& sample) {
  return "murlo: your profiles, settings and log are in " + directory + " (made from " + sample +
         "); see murlo(1)";
}

}  // namespace murlo

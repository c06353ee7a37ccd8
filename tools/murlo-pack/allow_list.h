// The findings a pack's authors mean: murlo-pack.allow beside the pack's
// files, read by murlo-pack only (the program never opens it), since a pack
// file has no room for a comment. One entry a line:
//
//   FILE:LINE  reason       the warnings at that line of the pack file
//   FILE "KEYWORD"  reason  every keyword finding of KEYWORD in the file
//   * "KEYWORD"  reason     ... in every file of the pack
//
// FILE is a file of the pack (letter case does not matter, as for the
// program), KEYWORD is written as the finding quotes it (letters match
// either case), and the reason is not optional. Blank lines and lines
// beginning with "#" are passed over. Errors are never allowed. The file may
// be UTF-8 or CP437, with LF or CR LF line ends.
#pragma once

#include <string>
#include <vector>

#include "findings.h"

namespace murlo::tools {

inline constexpr char kAllowListName[] = "murlo-pack.allow";

class AllowList {
 public:
  // Reads `directory` + murlo-pack.allow when it exists (directory is a
  // prefix, empty or ending in "/"); what in it is no entry becomes a warning.
  void Load(const std::string& directory, Findings& findings);
  // The same for the bytes of an allow-list (for tests).
  void Read(const std::string& directory, const std::string& bytes, Findings& findings);
  // Whether an entry allows the finding (errors: never).
  bool Allows(const Finding& finding);
  // A warning for each entry that allowed no finding.
  void ReportUnused(Findings& findings) const;

 private:
  struct Entry {
    int line;             // in the allow-list
    std::string file;     // folded base name, or "*" for every file
    int findingLine = 0;  // 0: by keyword
    std::string keyword;  // folded, CP437
    bool used = false;
  };
  std::string directory_;
  std::string name_;  // the allow-list's path, for messages
  std::vector<Entry> entries_;
};

}  // namespace murlo::tools

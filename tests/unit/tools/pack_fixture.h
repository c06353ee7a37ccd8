// Helpers of the tool's tests: a copy of the clean fixture pack in the test's
// temporary directory, the profile of the fixture conversation, findings as
// text, and running murlo-pack's commands in-process.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "findings.h"
#include "pack_tool.h"
#include "support/test_support.h"

namespace murlo::tools::testing {

// tests/data/packs/<name> in the source tree.
inline std::string FixturePack(const std::string& name) {
  return murlo::testing::SourceDir() + "/tests/data/packs/" + name;
}

// Copies the clean fixture pack (code en) to `directory` (relative to the
// current directory, which a TempDir makes a fresh one).
inline void CopyGoodPack(const std::string& directory) {
  std::filesystem::copy(FixturePack("good"), directory, std::filesystem::copy_options::recursive);
}

// The options of the fixture conversation (tests/data/packs/ask_*.txt): its
// seed, clock and profile.
inline const std::vector<std::string> kProfile = {
    "--seed", "7",     "--clock", "2024-03-14 09:05:07", "--name", "Anna", "Lee", "--sex",
    "F",      "--age", "42"};

// The findings as the command prints them, one a line.
inline std::string Listed(const Findings& findings) {
  std::string text;
  for (const Finding& finding : findings.all()) text += FormatFinding(finding) + "\n";
  return text;
}

inline bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

// Runs murlo-pack with `arguments`, `input` as its stdin.
inline ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunPackTool(arguments, in, out, err);
  return ToolRun{code, out.str(), err.str()};
}

}  // namespace murlo::tools::testing

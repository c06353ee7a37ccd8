// What check, compare and test report: one finding per line, as
// "file:line: error|warning: message", sorted by file and line. Messages are
// UTF-8 (pack text in them goes through Quote). Findings that come in the
// order they are printed in (test's, a transcript at a time) can be printed
// as they come instead, so that their number costs no memory.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace murlo::tools {

enum class Severity { kError, kWarning };

struct Finding {
  std::string file;
  int line;  // from 1; 1 also for what concerns a whole file
  Severity severity;
  std::string message;
  std::string keyword;  // a keyword finding's keyword (CP437), for the allow-list; else empty
};

class Findings {
 public:
  Findings() = default;
  // Prints each finding to `out` at once rather than keeping it.
  explicit Findings(std::ostream& out) : out_(&out) {}

  void Error(const std::string& file, int line, std::string message);
  void Warning(const std::string& file, int line, std::string message);
  // A warning about a keyword of the pack, which the allow-list can name.
  void KeywordWarning(const std::string& file, int line, std::string message, std::string keyword);
  void Add(Finding finding);

  // The findings kept (none when they are printed at once).
  const std::vector<Finding>& all() const { return findings_; }
  bool HasError() const;
  int Count(Severity severity) const;
  // Prints every finding kept, sorted by file and then line (stable otherwise).
  void Print(std::ostream& out) const;

 private:
  std::vector<Finding> findings_;
  std::ostream* out_ = nullptr;
  int errors_ = 0;
  int warnings_ = 0;
};

// One finding as it is printed, without the line end.
std::string FormatFinding(const Finding& finding);

}  // namespace murlo::tools

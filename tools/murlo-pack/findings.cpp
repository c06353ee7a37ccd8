// Collecting and printing findings (see findings.h).
#include "findings.h"

#include <algorithm>

#include "text_encoding.h"

namespace murlo::tools {

// With an output stream set, a finding is written at once and not stored; without one it waits for
// Print. The counters are raised in both cases, so they do not depend on what is stored.
void Findings::Add(Finding finding) {
  ++(finding.severity == Severity::kError ? errors_ : warnings_);
  if (out_ != nullptr) {
    *out_ << FormatFinding(finding) << '\n';
  } else {
    findings_.push_back(std::move(finding));
  }
}

void Findings::Error(const std::string& file, int line, std::string message) {
  // A line below 1, for a finding about the file as a whole, becomes 1.
  Add(Finding{file, line < 1 ? 1 : line, Severity::kError, std::move(message), {}});
}

void Findings::Warning(const std::string& file, int line, std::string message) {
  Add(Finding{file, line < 1 ? 1 : line, Severity::kWarning, std::move(message), {}});
}

// The keyword travels in the finding beside the message; FormatFinding does not print it.
void Findings::KeywordWarning(const std::string& file, int line, std::string message,
                              std::string keyword) {
  Add(Finding{file, line < 1 ? 1 : line, Severity::kWarning, std::move(message),
              std::move(keyword)});
}

bool Findings::HasError() const {
  return Count(Severity::kError) > 0;
}

int Findings::Count(Severity severity) const {
  // Reads the counters, not the list, which stays empty when findings are streamed.
  return severity == Severity::kError ? errors_ : warnings_;
}

std::string FormatFinding(const Finding& finding) {
  return VisibleControls(ShownPath(finding.file) + ":" + std::to_string(finding.line) + ": " +
                         (finding.severity == Severity::kError ? "error: " : "warning: ") +
                         finding.message);
}

// Sorts a copy by file, then line; the stable sort keeps findings on the same line in the order
// they were added.
void Findings::Print(std::ostream& out) const {
  std::vector<Finding> sorted = findings_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) {
    if (a.file != b.file) return a.file < b.file;
    return a.line < b.line;
  });
  for (const Finding& finding : sorted) out << FormatFinding(finding) << '\n';
}

}  // namespace murlo::tools

// Collecting and printing findings (see findings.h).
#include "findings.h"

#include <algorithm>

#include "text_encoding.h"

namespace murlo::tools {

void Findings::Error(const std::string& file, int line, std::string message) {
  findings_.push_back(Finding{file, line < 1 ? 1 : line, Severity::kError, std::move(message), {}});
}

void Findings::Warning(const std::string& file, int line, std::string message) {
  findings_.push_back(
      Finding{file, line < 1 ? 1 : line, Severity::kWarning, std::move(message), {}});
}

void Findings::KeywordWarning(const std::string& file, int line, std::string message,
                              std::string keyword) {
  findings_.push_back(Finding{file, line < 1 ? 1 : line, Severity::kWarning, std::move(message),
                              std::move(keyword)});
}

bool Findings::HasError() const {
  return Count(Severity::kError) > 0;
}

int Findings::Count(Severity severity) const {
  return static_cast<int>(std::count_if(findings_.begin(), findings_.end(),
                                        [&](const Finding& f) { return f.severity == severity; }));
}

std::string FormatFinding(const Finding& finding) {
  return VisibleControls(ShownPath(finding.file) + ":" + std::to_string(finding.line) + ": " +
                         (finding.severity == Severity::kError ? "error: " : "warning: ") +
                         finding.message);
}

void Findings::Print(std::ostream& out) const {
  std::vector<Finding> sorted = findings_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) {
    if (a.file != b.file) return a.file < b.file;
    return a.line < b.line;
  });
  for (const Finding& finding : sorted) out << FormatFinding(finding) << '\n';
}

}  // namespace murlo::tools

// Reading the allow-list and applying it (see allow_list.h).
#include "allow_list.h"

#include <cstddef>

#include "chat_state.h"
#include "file_lines.h"
#include "pack_location.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The entry of `text`, or a message saying why it is none.
bool ParseEntry(const std::string& text, std::string& file, int& findingLine, std::string& keyword,
                std::string& message) {
  std::size_t i = 0;
  const std::size_t fileStart = i;
  while (i < text.size() && !IsBlank(text[i]) && text[i] != '"') ++i;
  std::string location = text.substr(fileStart, i - fileStart);
  while (i < text.size() && IsBlank(text[i])) ++i;
  findingLine = 0;
  keyword.clear();
  const std::size_t colon = location.rfind(':');
  if (colon != std::string::npos && colon + 1 < location.size()) {
    const std::string number = location.substr(colon + 1);
    // The digit and length tests come before std::stoi so that it cannot throw: nine digits, at
    // most 999999999, fit an int. 0 is refused because findingLine 0 stands for an entry by
    // keyword.
    if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9 ||
        std::stoi(number) < 1) {
      message = "the line number " + Quote(number) + " is not a whole number from 1";
      return false;
    }
    findingLine = std::stoi(number);
    location.resize(colon);
  } else if (i < text.size() && text[i] == '"') {
    // The keyword runs to the first quote that a blank or the line's end
    // follows (a keyword may hold a quote; the reason may quote words too).
    std::size_t close = std::string::npos;
    for (std::size_t q = i + 1; q < text.size() && close == std::string::npos; ++q) {
      // In `"A"B" why` the quote after A is followed by B and is passed over; the one after B is
      // followed by a blank, so the keyword is A"B.
      if (text[q] == '"' && (q + 1 == text.size() || IsBlank(text[q + 1]))) close = q;
    }
    if (close == std::string::npos || close == i + 1) {
      message = "the keyword has no closing quote, or is empty";
      return false;
    }
    keyword = text.substr(i + 1, close - i - 1);
    i = close + 1;
    while (i < text.size() && IsBlank(text[i])) ++i;
  } else {
    message = "neither FILE:LINE nor FILE \"KEYWORD\"";
    return false;
  }
  // The name is empty when the entry begins with a quote or is only ":5".
  if (location.empty() || location.find('/') != std::string::npos) {
    message = "the file must be one of the pack's files, named without a directory";
    return false;
  }
  if (location == "*" && findingLine > 0) {
    message = "\"*\" (every file) goes with a keyword, not with a line";
    return false;
  }
  // Blanks after the line number or keyword are already skipped, so reaching the end means that no
  // reason follows. The reason is required but not stored.
  if (i >= text.size()) {
    message = "no reason given: say why the finding is meant";
    return false;
  }
  file = location;
  return true;
}

// The base name of `path` within `directory`, or empty when it lies elsewhere.
std::string NameWithin(const std::string& path, const std::string& directory) {
  // "pack/pets.enN" within "pack/" gives "pets.enN"; "pack/old/pets.enN" gives nothing, since a
  // "/" remains.
  if (path.compare(0, directory.size(), directory) != 0) return "";
  const std::string name = path.substr(directory.size());
  return name.find('/') == std::string::npos ? name : "";
}

}  // namespace

void AllowList::Load(const std::string& directory, Findings& findings) {
  std::string bytes;
  const std::string name = ExistingName(directory + kAllowListName);
  // Without a readable file no entries are added, and Allows then refuses every finding.
  if (ReadWholeFile(name, bytes)) Read(directory, bytes, findings);
}

void AllowList::Read(const std::string& directory, const std::string& bytes, Findings& findings) {
  directory_ = directory;
  name_ = ExistingName(directory + kAllowListName);
  // Decided once from all the bytes, so every line is decoded the same way.
  const bool utf8 = LooksLikeUtf8(bytes);
  int number = 0;
  for (std::string_view line : TextLines(bytes)) {
    // Counted before blank and comment lines are skipped, so warnings name the line as an editor
    // shows it.
    ++number;
    const std::string text = utf8 ? FromUtf8(line) : std::string(line);
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    Entry entry;
    entry.line = number;
    std::string file;
    std::string message;
    if (!ParseEntry(text.substr(first), file, entry.findingLine, entry.keyword, message)) {
      findings.Warning(name_, number, "not an allow-list entry: " + message);
      continue;
    }
    // Folded here once, because Allows compares with folded names and keywords.
    entry.file = Folded(file);
    entry.keyword = Folded(entry.keyword);
    entries_.push_back(std::move(entry));
  }
}

bool AllowList::Allows(const Finding& finding) {
  if (finding.severity == Severity::kError) return false;
  const std::string name = Folded(NameWithin(finding.file, directory_));
  // Must come before the loop, where a "*" entry would otherwise also fit findings outside the
  // pack's directory.
  if (name.empty()) return false;
  bool allowed = false;
  for (Entry& entry : entries_) {
    if (entry.file != name && entry.file != "*") continue;
    const bool fits = entry.findingLine > 0
                          ? entry.findingLine == finding.line
                          : !finding.keyword.empty() && Folded(finding.keyword) == entry.keyword;
    if (!fits) continue;
    // The loop goes on after a hit so that each fitting entry is marked. Stopping at the first
    // would make ReportUnused complain of a second entry for the same finding.
    entry.used = true;
    allowed = true;
  }
  return allowed;
}

// Call it after Allows has seen all findings, since only Allows marks entries as used. An entry
// that meets nothing but errors stays unmarked and is reported.
void AllowList::ReportUnused(Findings& findings) const {
  for (const Entry& entry : entries_) {
    if (entry.used) continue;
    findings.Warning(name_, entry.line,
                     "this allow-list entry allows no warning of the pack (fixed, or the line "
                     "moved?): remove or correct it");
  }
}

}  // namespace murlo::tools

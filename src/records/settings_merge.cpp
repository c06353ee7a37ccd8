// The settings merge (see settings_merge.h), line by line over the table of
// the file's lines; headers and empty lines carry nothing to merge.
#include "records/settings_merge.h"

#include "records/settings_lines.h"

namespace murlo {

namespace {

bool SameLine(const SettingsLine& line, const Settings& a, const Settings& b) {
  switch (line.kind) {
    case SettingsLineKind::kNumber:
    case SettingsLineKind::kTypeRate:
      return a.*line.number == b.*line.number;
    case SettingsLineKind::kColour:
      return a.colours.*line.colour == b.colours.*line.colour;
    case SettingsLineKind::kDirectory:
      return TextView(a.programDirectory) == TextView(b.programDirectory);
    case SettingsLineKind::kSkipped:
      break;
  }
  return true;
}

void CopyLine(const SettingsLine& line, const Settings& from, Settings& to) {
  switch (line.kind) {
    case SettingsLineKind::kNumber:
    case SettingsLineKind::kTypeRate:
      to.*line.number = from.*line.number;
      break;
    case SettingsLineKind::kColour:
      to.colours.*line.colour = from.colours.*line.colour;
      break;
    case SettingsLineKind::kDirectory:
      AssignText(to.programDirectory, TextView(from.programDirectory));
      break;
    case SettingsLineKind::kSkipped:
      break;
  }
}

}  // namespace

bool SameSettings(const Settings& a, const Settings& b) {
  for (const SettingsLine& line : kSettingsLines) {
    if (!SameLine(line, a, b)) return false;
  }
  return true;
}

bool MergeSettings(const Settings& read, const Settings& mine, const Settings& theirs,
                   Settings& merged) {
  merged = theirs;
  for (const SettingsLine& line : kSettingsLines) {
    if (SameLine(line, mine, read)) continue;  // not changed here: as the file has it
    if (!SameLine(line, theirs, read) && !SameLine(line, theirs, mine)) return false;
    CopyLine(line, mine, merged);
  }
  return true;
}

}  // namespace murlo

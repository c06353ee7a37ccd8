// Checking a program directory (see program_check.h). The engine's readers
// (ReadSettingsLines, ReadUserProfiles, ReadLanguageList) read the files as
// the program does; the lines say where each value stands.
#include "program_check.h"

#include <sys/stat.h>

#include <map>
#include <memory>
#include <ostream>

#include "chat_state.h"
#include "file_lines.h"
#include "pack_check.h"
#include "pack_location.h"
#include "records/language_list.h"
#include "records/settings_file.h"
#include "records/user_file.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

// Checks the three files of a program directory in an order that matters. CheckSettings reads
// murlo.ini and sets dataPrefix; CheckLanguages finds murlo.lan under that prefix, runs CheckPack
// on the packs it can reach and fills languageCodes; CheckUsers looks up the codes of the profiles
// in that map. For settings and profiles the engine's readers fill one shared ChatState, while the
// same files split into lines give the positions for the messages. A file that is missing or
// cannot be read as lines ends only its own check.
constexpr std::size_t kSettingsLabel = 25;
// Includes the closing ": ", so the value of a profile line starts at column 20.
constexpr std::size_t kProfileLabel = 19;
// The name follows the two characters of the code and one more, so a header line of more than 3 +
// 15 = 18 characters has a name that is cut.
constexpr std::size_t kLanguageNameLength = 15;

// A kNone line still counts among the 21, but its value is not checked.
enum class Value { kNone, kReactionDelay, kTypeRate, kForeground, kBackground, kDirectory };

// The 21 lines of murlo.ini by what each holds.
constexpr Value kSettingsLines[21] = {Value::kReactionDelay, Value::kTypeRate,   Value::kNone,
                                      Value::kNone,          Value::kForeground, Value::kForeground,
                                      Value::kForeground,    Value::kForeground, Value::kForeground,
                                      Value::kForeground,    Value::kForeground, Value::kNone,
                                      Value::kNone,          Value::kBackground, Value::kBackground,
                                      Value::kBackground,    Value::kBackground, Value::kBackground,
                                      Value::kBackground,    Value::kNone,       Value::kDirectory};

bool IsDirectory(const std::string& path) {
  // An empty prefix means the current directory, but stat fails on an empty string, hence the ".".
  struct stat info {};
  return stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A directory the program uses as a prefix, seen from the directory it runs in.
std::string FromProgram(const std::string& prefix, const std::string& directory) {
  // With the prefix "game/" the directory "lang/" becomes "game/lang/", an empty one becomes
  // "game/", and "/lang/" stays as it is.
  return !directory.empty() && directory[0] == '/' ? directory : prefix + directory;
}

// The whole number the program's reader takes from `text`; false when it is none.
bool ReadWholeNumber(const std::string& text, std::int64_t& value) {
  // Going through TextFile leaves it to the engine's ReadNumber what counts as a number, so no
  // second parser can disagree with it.
  TextFile file;
  file.OpenMemory(text.data(), text.size());
  return file.ReadNumber(&value);
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// Holds a reference and a bare pointer, so the findings and the list of summaries must outlive it.
// The list may be null; the summaries are then dropped, while the findings are still recorded.
struct ProgramChecker {
  ProgramChecker(const std::string& directory, Findings& out, std::vector<CheckSummary>* summaries)
      : prefix(directory), findings(out), packs(summaries) {}

  std::string prefix;
  Findings& findings;
  std::vector<CheckSummary>* packs;
  std::unique_ptr<ChatState> state = std::make_unique<ChatState>();
  std::string dataPrefix;                    // programDirectory as seen from `prefix`
  // Stays empty when murlo.lan could not be read, and CheckUsers then skips its language check.
  std::map<std::string, int> languageCodes;  // code -> line in murlo.lan

  void CheckSettings();
  void CheckLanguages();
  void CheckUsers();
};

void ProgramChecker::CheckSettings() {
  const std::string name = ExistingName(prefix + "murlo.ini");
  const FileLines file = ReadFileLines(name);
  // Set before the first return, so the later checks have a place to look even without a
  // murlo.ini.
  dataPrefix = prefix;
  if (!file.opened) {
    findings.Error(name, 1, "missing: the program ends with \"Error opening MURLO.INI\"");
    return;
  }
  if (!CheckFileBytes(name, file, findings)) return;
  if (state->dataFile.OpenRead(name.c_str()) == 0) {
    // The values as the program ends up with them are used below for the program directory and the
    // typing delay.
    ReadSettingsLines(*state, state->dataFile);
    state->dataFile.Close();
  }
  const std::vector<FileLine>& lines = file.lines;
  // The lines that are there are still checked one by one afterwards.
  if (lines.size() < 21) {
    findings.Error(name, lines.empty() ? 1 : lines.back().number,
                   std::to_string(lines.size()) + (lines.size() == 1 ? " line" : " lines") +
                       ": the program reads 21, so the values after this line read as 0 "
                       "and the program directory as empty");
  }
  for (std::size_t i = 0; i < lines.size() && i < 21; ++i) {
    const Value kind = kSettingsLines[i];
    if (kind == Value::kNone) continue;
    const FileLine& line = lines[i];
    const std::string& text = line.text;
    const std::string value = text.size() > kSettingsLabel ? text.substr(kSettingsLabel) : "";
    // Characters 24 and 25 must be the colon and the blank. A shorter line gets no label warning,
    // but where a number is expected it is reported as having no value.
    if (text.size() >= kSettingsLabel && text.compare(kSettingsLabel - 2, 2, ": ") != 0) {
      findings.Warning(name, line.number,
                       "the label is not 25 characters ending in \": \": the value is read from "
                       "column 26 all the same");
    }
    if (kind == Value::kDirectory) {
      // Taken from the engine's settings and not from the line. Empty is accepted and means the
      // directory being checked.
      const std::string directory(TextView(state->settings.programDirectory));
      if (!directory.empty() && directory.back() != '/') {
        findings.Error(name, line.number,
                       "the program directory must end with \"/\": the data files would be named " +
                           Quote(directory + "murlo.dta"));
      } else if (!IsDirectory(FromProgram(prefix, directory))) {
        findings.Error(name, line.number,
                       "the program directory " + Quote(directory) + " does not exist");
      } else {
        // Only a directory that exists and ends with "/" moves the prefix; after an error
        // murlo.lan and murlo.dta are looked for beside murlo.ini.
        dataPrefix = FromProgram(prefix, directory);
      }
      continue;
    }
    // Tested before the number because a missing value also uses up the next line, while a word
    // that is no number merely reads as 0.
    if (Blank(value)) {
      findings.Error(name, line.number,
                     "no value: the reader takes the first word of the next line as this value "
                     "and skips the rest of that line");
      continue;
    }
    std::int64_t number = 0;
    if (!ReadWholeNumber(value, number)) {
      findings.Warning(name, line.number, "not a whole number: it reads as 0");
      continue;
    }
    switch (kind) {
      case Value::kReactionDelay:
        if (number < 1 || number > 20)
          findings.Warning(name, line.number,
                           "a reaction delay of " + std::to_string(number) +
                               " minutes: the setup menu offers 1-20");
        break;
      case Value::kTypeRate:
        // The message shows the typing delay from the state, which is the number after the
        // engine's reader has limited it.
        if (number < 0 || number > 500)
          findings.Warning(name, line.number,
                           "a typing delay of " + std::to_string(number) + " ms reads as " +
                               std::to_string(state->settings.typeRate) + " (0-500)");
        break;
      case Value::kForeground:
        // 300 is reported as 300 & 255 = 44. Values from 16 to 255 fit the cell and fall to the
        // blink warning instead.
        if (number < 0 || number > 255) {
          findings.Warning(name, line.number,
                           "colour " + std::to_string(number) +
                               " keeps its low 8 bits: " + std::to_string(number & 255));
        } else if (number > 15) {
          findings.Warning(
              name, line.number,
              "foreground " + std::to_string(number) + " blinks (0-15 are the colours)");
        }
        break;
      case Value::kBackground:
        // Only the low three bits count, so background 9 is reported as 9 & 7 = 1.
        if (number < 0 || number > 7)
          findings.Warning(name, line.number,
                           "background " + std::to_string(number) + " shows as " +
                               std::to_string(number & 7) + " (0-7 are the backgrounds)");
        break;
      default:
        break;
    }
  }
}

void ProgramChecker::CheckLanguages() {
  const std::string name = ExistingName(dataPrefix + "murlo.lan");
  const FileLines file = ReadFileLines(name);
  if (!file.opened) {
    findings.Error(name, 1,
                   "missing: the user form offers no language, and every pack is looked for in the "
                   "program directory");
    return;
  }
  if (!CheckFileBytes(name, file, findings)) return;
  const std::vector<FileLine>& lines = file.lines;
  bool marker = false;
  std::size_t entries = 0;
  std::map<std::string, bool> packsChecked;
  for (std::size_t i = 0; i < lines.size(); i += 2, ++entries) {
    const FileLine& header = lines[i];
    // Looked for on header lines only, since the loop moves by two; a directory line that starts
    // with "---" does not end the list.
    if (header.text.compare(0, 3, "---") == 0) {
      marker = true;
      break;
    }
    // entries counts the languages already passed, repeated codes included, because the loop's
    // step also runs on continue. Returning here leaves out the error about the end marker, which
    // was not looked for beyond this point.
    if (entries + 1 == kLanguageSlots) {
      findings.Error(name, header.number,
                     "at most 19 languages are offered: this one and any after it are not");
      return;
    }
    const std::string code = header.text.substr(0, 2);
    if (code.size() < 2)
      findings.Warning(name, header.number, "language code of one character or none");
    if (header.text.size() > 3 + kLanguageNameLength) {
      findings.Warning(name, header.number,
                       "the language name has more than 15 characters: the program keeps 15");
    }
    // emplace keeps the line of the first listing, which the warning quotes; the directory of a
    // repeated code is not checked.
    auto [seen, inserted] = languageCodes.emplace(code, header.number);
    if (!inserted) {
      findings.Warning(name, header.number,
                       "the code " + Quote(code) + " is listed at line " +
                           std::to_string(seen->second) + " already: the program uses the first");
      continue;
    }
    // The break leaves marker false, so the missing end marker is reported as well.
    if (i + 1 >= lines.size()) {
      findings.Error(name, header.number, "the language has no directory line");
      break;
    }
    const FileLine& line = lines[i + 1];
    const std::string directory = line.text;
    // The tests run from length to closing slash to existence, and the first that fails gives the
    // only finding. What reaches CheckPack is therefore empty or ends with "/", as it requires.
    if (directory.size() > 255) {
      findings.Error(name, line.number,
                     "directory of " + std::to_string(directory.size()) +
                         " characters: the program keeps 255");
    } else if (!directory.empty() && directory.back() != '/') {
      findings.Error(name, line.number,
                     "the directory must end with \"/\": the pack files would be named " +
                         Quote(directory + "Language." + code + "l"));
    } else if (!IsDirectory(FromProgram(prefix, directory))) {
      findings.Error(name, line.number, "the directory " + Quote(directory) + " does not exist");
    } else if (IsLanguageCode(code)) {
      const std::string pack = FromProgram(prefix, directory);
      if (packsChecked.emplace(pack + "\n" + code, true).second) {
        CheckSummary summary;
        CheckPack(pack, code, findings, &summary);
        if (packs != nullptr) packs->push_back(summary);
      }
    }
  }
  if (!marker) {
    // Clearing the lowest bit gives the header line of the last pair: for 7 lines and for 8 lines
    // alike the index is 6.
    const int last = lines.empty() ? 1 : lines[(lines.size() - 1) & ~std::size_t{1}].number;
    findings.Error(name, last, "no end marker \"---\": the last language is not offered");
  }
}

void ProgramChecker::CheckUsers() {
  const std::string name = ExistingName(dataPrefix + "murlo.dta");
  const FileLines file = ReadFileLines(name);
  if (!file.opened) {
    findings.Error(name, 1, "missing: the program ends with \"Error opening MURLO.DTA\"");
    return;
  }
  if (!CheckFileBytes(name, file, findings)) return;
  const std::vector<FileLine>& lines = file.lines;
  if (state->dataFile.OpenRead(name.c_str()) == 0) {
    // The reader throws ProgramExit where the program itself would end. It is caught here so that
    // the lines are still checked below.
    try {
      ReadUserProfiles(*state, state->dataFile);
    } catch (const ProgramExit&) {
      findings.Error(name, lines.empty() ? 1 : lines.back().number,
                     "the profile list is not closed by a line \"***\": the program ends with "
                     "\"Data error reading murlo.dta, program aborted.\"");
    }
  }
  for (std::size_t start = 0; start < lines.size(); start += 8) {
    for (std::size_t k = 0; k < 7 && start + k < lines.size(); ++k) {
      const FileLine& line = lines[start + k];
      const std::string& text = line.text;
      const std::string value = text.size() > kProfileLabel ? text.substr(kProfileLabel) : "";
      // Unlike in murlo.ini, a line too short to hold its label is warned about here too.
      if (text.size() < kProfileLabel || text.compare(kProfileLabel - 2, 2, ": ") != 0) {
        findings.Warning(name, line.number,
                         "the label is not 19 characters ending in \": \": the value is read from "
                         "column 20 all the same");
      }
      if (k < 4 && value.size() > static_cast<std::size_t>(kNameCells)) {
        findings.Error(
            name, line.number,
            "name of " + std::to_string(value.size()) + " characters: the program keeps 25");
      } else if (k == 4 &&
                 (value.empty() || (UpperCase(value[0]) != 'M' && UpperCase(value[0]) != 'F'))) {
        findings.Warning(
            name, line.number,
            "sex is neither M nor F: reply lines for men or women only never reach this profile");
      } else if (k == 5) {
        std::int64_t age = 0;
        if (!ReadWholeNumber(value, age)) {
          findings.Warning(name, line.number, "the age is not a whole number");
        } else if (age < 0 || age > 255) {
          // An age of 256 would be reported as 256 & 255 = 0.
          findings.Warning(name, line.number,
                           "the age keeps its low 8 bits: " + std::to_string(age & 255));
        }
      } else if (k == 6) {
        const std::string code = value.substr(0, 2);
        // Without the test for an empty map, an unreadable murlo.lan would bring a warning for
        // each profile.
        if (!languageCodes.empty() && languageCodes.count(code) == 0) {
          findings.Warning(name, line.number,
                           "murlo.lan lists no language " + Quote(code) +
                               ": its pack files are looked for in the program directory");
        }
      }
    }
    // The file ends before this profile's separator, so there is no "***" to look for; the reader
    // above reports an unclosed list.
    if (start + 7 >= lines.size()) break;
    const std::string& separator = lines[start + 7].text;
    if (separator == "***") {
      // Blank lines at the end pass, and only the first line with text is reported.
      for (std::size_t i = start + 8; i < lines.size(); ++i) {
        if (lines[i].text.empty()) continue;
        findings.Warning(name, lines[i].number, "lines after \"***\" are not read");
        break;
      }
      break;
    }
    // The walk goes on after the warning and takes the next line as the first name of another
    // profile.
    if (separator != "---") {
      findings.Warning(name, lines[start + 7].number,
                       "the separator is neither \"---\" nor \"***\": another profile follows");
    }
  }
}

}  // namespace

void CheckProgramDirectory(const std::string& directory, Findings& findings,
                           std::vector<CheckSummary>* packs) {
  ProgramChecker checker(directory, findings, packs);
  checker.CheckSettings();
  checker.CheckLanguages();
  checker.CheckUsers();
}

int RunProgramCheck(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  if (!IsDirectory(arguments.operands[0])) {
    err << "murlo-pack: " << VisibleControls(ShownPath(arguments.operands[0])) << " is not a directory\n";
    return 2;
  }
  Findings findings;
  std::vector<CheckSummary> packs;
  CheckProgramDirectory(DirectoryPrefix(arguments.operands[0]), findings, &packs);
  findings.Print(out);
  for (const CheckSummary& pack : packs) PrintCheckSummary(pack, out);
  CheckSummary all;
  all.directory = DirectoryPrefix(arguments.operands[0]);
  // The findings already include those of the packs, so these counts are not added up from the
  // summaries. Allowed warnings never reach the findings and have to be summed.
  all.errors = findings.Count(Severity::kError);
  all.warnings = findings.Count(Severity::kWarning);
  for (const CheckSummary& pack : packs) all.allowed += pack.allowed;
  PrintCheckSummary(all, out);
  return findings.HasError() ? 1 : 0;
}

}  // namespace murlo::tools

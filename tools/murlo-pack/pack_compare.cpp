// Comparing two language packs (see pack_compare.h). Topics are matched by
// the base name of their reply files without regard to letter case: the one
// name a translation keeps.
#include "pack_compare.h"

#include <map>
#include <memory>
#include <ostream>

#include "chat_state.h"
#include "file_lines.h"
#include "language/language_pack.h"
#include "pack_check.h"
#include "pack_location.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

// Each pack is first reduced to a PackSummary, and the two summaries are then compared without
// opening the files again. Summarise reads the topic table through the engine's reader, probes the
// reply files of each topic and counts their blocks and the fallback and idle lines. ComparePacks
// reports a missing topic table as an error and everything else as a warning: first what either
// side lacks, then differing counts. RunCompare checks the language codes beforehand and turns the
// findings into an exit code.
struct ReplyFile {
  std::string name;
  bool exists = false;
  int blocks = 0;
};

// When loaded is false only topicFile is filled, which is all ComparePacks needs for its error.
struct PackSummary {
  std::string topicFile;
  bool loaded = false;
  struct Topic {
    std::string fileName;
    int line;
  };
  std::map<std::string, Topic> topics;          // folded base name -> first row
  std::map<std::string, ReplyFile> replyFiles;  // folded base name and kind letter
  struct Counted {
    std::string name;
    int lines;
  };
  std::vector<Counted> counted;  // statement and question fallbacks, idle remarks
};

PackSummary Summarise(const std::string& directory, const std::string& code) {
  PackSummary summary;
  // A prefix longer than the program's cell is not tried: the pack stays unloaded and the
  // directory itself is named in the error.
  if (directory.size() > kLanguageDirectoryLength) {
    summary.topicFile = directory;
    return summary;
  }
  auto state = std::make_unique<ChatState>();
  AssignText(state->languageDirectory, directory);
  AssignText(state->activeLanguageCode, code);
  state->activeLanguageCode[2] = '\0';
  // Builds its path from the directory and code held in the state, so both must be assigned before
  // the first call.
  auto fileName = [&](const char* base, char letter) {
    char path[kPathCells];
    PackFilePath(*state, base, letter, path, sizeof path);
    return ExistingName(path);
  };
  summary.topicFile = fileName("topic", 't');
  if (state->dataFile.OpenRead(summary.topicFile.c_str()) != 0) return summary;
  summary.loaded = true;
  LanguagePack& pack = state->languagePack;
  const int lastTopic = ReadTopicTable(state->dataFile, pack);
  state->dataFile.Close();
  // The file is read a second time as plain lines, only to learn the line number of each topic for
  // the findings.
  const FileLines lines = ReadFileLines(summary.topicFile);

  // Resource comes from no topic row, so it is put in by hand and its reply files are compared
  // like those of a topic.
  std::vector<std::string> bases{"Resource"};
  for (int t = 0; t <= lastTopic; ++t) {
    const std::string base(TextView(pack.topics[t].fileName));
    if (base.empty() || !IsSafeBaseName(pack.topics[t].fileName)) continue;
    const std::size_t index = static_cast<std::size_t>(t) * 2;
    const int line = index < lines.lines.size() ? lines.lines[index].number : 1;
    if (summary.topics.emplace(Folded(base), PackSummary::Topic{base, line}).second)
      bases.push_back(base);
  }
  for (const std::string& base : bases) {
    for (char kind : {'N', 'Q'}) {
      ReplyFile file;
      file.name = fileName(base.c_str(), kind);
      TextFile probe;
      file.exists = probe.OpenRead(file.name.c_str()) == 0;
      probe.Close();
      if (file.exists) file.blocks = static_cast<int>(ReplyBlockOffsets(file.name).size());
      // A topic row that is itself named Resource brings the same base up twice; emplace then
      // keeps the first entry.
      summary.replyFiles.emplace(Folded(base) + kind, file);
    }
  }
  const struct {
    const char* base;
    char letter;
  } kCounted[] = {{"unknown", 'n'}, {"unknown", 'q'}, {"wait", 'w'}};
  for (const auto& counted : kCounted) {
    const std::string name = fileName(counted.base, counted.letter);
    if (state->dataFile.OpenRead(name.c_str()) != 0) continue;
    summary.counted.push_back({name, CountReplyLines(state->dataFile)});
    state->dataFile.Close();
  }
  return summary;
}

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What `one` has that `other` lacks.
void Lacking(const PackSummary& one, const PackSummary& other, Findings& findings) {
  for (const auto& [key, topic] : one.topics) {
    if (other.topics.count(key) != 0) continue;
    findings.Warning(
        one.topicFile, topic.line,
        "the topic " + Quote(topic.fileName) + " has no row in " + ShownPath(other.topicFile));
  }
  for (const auto& [key, file] : one.replyFiles) {
    auto found = other.replyFiles.find(key);
    // A topic with no row in the other pack has no entry there at all. The loop above has reported
    // it, so its files are not listed again.
    if (!file.exists || found == other.replyFiles.end() || found->second.exists) continue;
    findings.Warning(file.name, 1, ShownPath(found->second.name) + " is missing");
  }
}

}  // namespace

void ComparePacks(const std::string& directory1, const std::string& code1,
                  const std::string& directory2, const std::string& code2, Findings& findings) {
  const PackSummary first = Summarise(directory1, code1);
  const PackSummary second = Summarise(directory2, code2);
  // Both packs are looked at before returning, so one run names both missing tables.
  for (const PackSummary* pack : {&first, &second}) {
    if (!pack->loaded) findings.Error(pack->topicFile, 1, "missing: the pack has no topic table");
  }
  if (!first.loaded || !second.loaded) return;
  Lacking(first, second, findings);
  Lacking(second, first, findings);
  // Fewer blocks or lines in one pack: reported where there are fewer.
  for (const auto& [key, file] : first.replyFiles) {
    auto found = second.replyFiles.find(key);
    if (!file.exists || found == second.replyFiles.end() || !found->second.exists) continue;
    const ReplyFile& other = found->second;
    if (file.blocks == other.blocks) continue;
    // With 12 blocks against 15 the warning stands at the file with 12 and says that the other has
    // 15.
    const ReplyFile& fewer = file.blocks < other.blocks ? file : other;
    const ReplyFile& more = file.blocks < other.blocks ? other : file;
    findings.Warning(fewer.name, 1,
                     Plural(fewer.blocks, "block", "blocks") + ", " + ShownPath(more.name) +
                         " has " + std::to_string(more.blocks));
  }
  for (std::size_t i = 0; i < first.counted.size() && i < second.counted.size(); ++i) {
    const auto& a = first.counted[i];
    const auto& b = second.counted[i];
    if (a.lines == b.lines) continue;
    const auto& fewer = a.lines < b.lines ? a : b;
    const auto& more = a.lines < b.lines ? b : a;
    findings.Warning(fewer.name, 1,
                     Plural(fewer.lines, "line", "lines") + " to choose, " + ShownPath(more.name) +
                         " has " + std::to_string(more.lines));
  }
}

int RunCompare(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  const std::vector<std::string>& operands = arguments.operands;
  // The operands are directory, code, directory, code, and all four must be present.
  for (std::size_t i : {1u, 3u}) {
    if (!IsLanguageCode(operands[i])) {
      err << "murlo-pack: " << VisibleControls(operands[i]) << " is not a language code (one or two characters)\n";
      return 2;
    }
  }
  Findings findings;
  ComparePacks(DirectoryPrefix(operands[0]), operands[1], DirectoryPrefix(operands[2]), operands[3],
               findings);
  findings.Print(out);
  // Packs that merely differ give warnings only, so the exit code stays 0.
  return findings.HasError() ? 1 : 0;
}

}  // namespace murlo::tools

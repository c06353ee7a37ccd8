// The readers of murlo-pack on hostile bytes: transcripts, the splitting of
// pack files into the program's lines, the conversions between CP437 and
// UTF-8, which must give back what they were given, the word lists, the
// allow-list, the keywords of a pattern with the words they fire inside, and
// the parts of a pattern that fail or fire at the line's end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "allow_list.h"
#include "alternative_traps.h"
#include "file_lines.h"
#include "findings.h"
#include "keyword_traps.h"
#include "pack_convert.h"
#include "transcript.h"
#include "word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace murlo::tools;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const Transcript transcript = ParseTranscript(bytes, size > 0 && (data[0] & 1));
  for (const TranscriptItem& item : transcript.items) {
    if (item.line < 1 || (item.hasReply && item.replyLine <= item.line)) std::abort();
  }

  const FileLines file = SplitFileLines(bytes);
  std::uint64_t previous = 0;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const FileLine& line = file.lines[i];
    if (i > 0 && line.offset <= previous) std::abort();
    if (file.LineIndexAt(line.offset) != i) std::abort();
    previous = line.offset;
  }

  // CP437 to UTF-8 and back gives the bytes again, with CR LF line ends.
  std::string utf8;
  std::string back;
  std::vector<ConvertProblem> problems;
  if (ConvertToUtf8(bytes, utf8, problems)) {
    if (!ConvertToCp437(utf8, back, problems)) std::abort();
    std::string again;
    if (!ConvertToUtf8(back, again, problems) || again != utf8) std::abort();
  }
  ConvertToCp437(bytes, back, problems);

  // A word list of the bytes, their words as the pack's, and the keywords of
  // the first line as a pattern tried against them.
  WordList words;
  words.Read(bytes, *RulesFor((size > 1 && (data[1] & 1)) ? "de" : "en"));
  PackVocabulary vocabulary;
  vocabulary.Add(bytes);
  TrapFinder finder(words, vocabulary);
  const std::string pattern = bytes.substr(0, bytes.find('\n')).substr(0, 79);
  for (const std::string& run : PatternRuns(pattern)) {
    const std::optional<Keyword> keyword = KeywordOf(run);
    if (!keyword) continue;
    if (keyword->word.empty() || keyword->lead + keyword->word + keyword->tail != run) std::abort();
    for (KeywordMatcher matcher : {KeywordMatcher::kTopicRow, KeywordMatcher::kReplyPattern}) {
      const KeywordTrap trap = finder.Find(*keyword, matcher, '.');
      for (const std::string& word : trap.words) {
        if (!words.Holds(word)) std::abort();
      }
    }
  }

  AlternativeTrapFinder alternatives;
  for (char endMark : {'.', '?'}) {
    for (const std::string& message : alternatives.Find(pattern, endMark)) {
      if (message.empty()) std::abort();
    }
  }

  Findings findings;
  AllowList allowList;
  allowList.Read("pack/", bytes, findings);
  allowList.Allows(Finding{"pack/topic.ent", 1, Severity::kWarning, "", "_hi"});
  allowList.ReportUnused(findings);
  return 0;
}

// Explaining an answer (see explain.h). Every fact comes from the trace of
// the engine's own run; the files are read again only to turn byte offsets
// into line numbers.
#include "explain.h"

#include "chat_state.h"
#include "file_lines.h"
#include "language/language_pack.h"
#include "pack_location.h"
#include "text_encoding.h"

namespace murlo::tools {

namespace {

// The same name serves for reading the table and for showing it, so a location printed for a topic
// row refers to the file whose lines were counted.
std::string TopicTableName(ChatState& state) {
  char path[kPathCells];
  PackFilePath(state, "topic", 't', path, sizeof path);
  return ExistingName(path);
}

std::string Shown(const std::string& path) {
  return ShownPath(ExistingName(path));
}

// "file:line" of topic row `row` (its pattern line).
std::string TopicRowLocation(ChatState& state, int row) {
  const std::string name = TopicTableName(state);
  const FileLines file = ReadFileLines(name);
  // A topic row takes two lines of the table, the pattern line first: row 3 has its pattern at
  // index 6, the seventh line. The number printed is the line's editor number, which can differ
  // from index + 1 when lines hold lone LFs or end in a bare CR.
  const std::size_t index = static_cast<std::size_t>(row) * 2;
  if (!file.opened || index >= file.lines.size()) return ShownPath(name);
  return ShownPath(name) + ":" + std::to_string(file.lines[index].number);
}

std::string FallbackLocation(const FallbackRecord& fallback) {
  const std::string name = ExistingName(fallback.path);
  const FileLines file = ReadFileLines(name);
  const std::size_t index = static_cast<std::size_t>(fallback.lineNumber - 1);
  // For a lineNumber of 0 the subtraction above wraps to a huge index; both tests here keep it
  // from reaching the vector.
  if (!file.opened || fallback.lineNumber < 1 || index >= file.lines.size()) return ShownPath(name);
  return ShownPath(name) + ":" + std::to_string(file.lines[index].number);
}

// `row` is the row in force. With `kept` it was carried over from before and no pattern matched
// now, so the text gives that reason instead of a location.
std::string TopicLines(ChatState& state, int row, bool kept) {
  const LanguagePack& pack = state.languagePack;
  // lastTopic is an index, not a count, so a negative value means an empty table. This is tested
  // first because no row could be valid then.
  if (pack.lastTopic < 0) return "# no topics: the general reply file answers alone";
  if (row < 0 || row > pack.lastTopic) return "# no topic row in force";
  const TopicEntry& entry = pack.topics[row];
  std::string text = kept ? "# topic kept: row " : "# topic: row ";
  text += std::to_string(row) + " " + Quote(TextView(entry.pattern)) + " -> " +
          ToUtf8(TextView(entry.fileName));
  text += kept ? " (no topic pattern matched)" : " (" + TopicRowLocation(state, row) + ")";
  return text;
}

}  // namespace

std::string OffsetLocation(const std::string& path, std::uint64_t offset) {
  const std::string name = ExistingName(path);
  const FileLines file = ReadFileLines(name);
  // LineIndexAt returns 0 for a file without lines, which would be no valid index, so an empty
  // file is caught here.
  if (!file.opened || file.lines.empty()) return ShownPath(name);
  return ShownPath(name) + ":" + std::to_string(file.lines[file.LineIndexAt(offset)].number);
}

// Lists captures in slot order, each once, with the star phrase last, whatever their order in the
// pattern: "* #2 #1 #2" gives #1, #2, then *. A pattern without captures gives an empty string.
std::string CaptureList(const SearchRecord& search) {
  bool named[10] = {};
  bool star = false;
  const std::string& pattern = search.pattern;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (pattern[k] == '#') {
      const char digit = k + 1 < pattern.size() ? pattern[k + 1] : '\0';
      // A "#" with no digit after it, or at the pattern's end, counts as slot 0. The character
      // after the "#" is then passed over as part of the code.
      named[(digit >= '0' && digit <= '9') ? digit - '0' : 0] = true;
      ++k;
    } else if (pattern[k] == '*') {
      star = true;
    }
  }
  std::string list;
  for (int slot = 0; slot < 10; ++slot) {
    if (!named[slot]) continue;
    if (!list.empty()) list += " ";
    list += "#" + std::to_string(slot) + "=" + Quote(search.numbered[slot]);
  }
  if (star) list += std::string(list.empty() ? "" : " ") + "*=" + Quote(search.starPhrase);
  return list;
}

// Must run after the session has answered and before its next line, since it reads the trace and
// the chat state as that answer left them. The lines follow the order of the run: topic, searches,
// then the row chosen and what it leaves for the next line.
std::vector<std::string> ExplainAnswer(ToolSession& session, const Reply& reply) {
  ChatState& state = session.state();
  const TraceRecorder& trace = session.trace();
  std::vector<std::string> lines;
  if (reply.end == ReplyEnd::kNotAnswered) {
    // The input cells hold the line with its end mark, so an empty line reads as "." alone.
    lines.push_back(std::string("# not answered: ") + (TextView(state.inputLine.cells) == "."
                                                           ? "the line is empty"
                                                           : "the line begins with \".\""));
    return lines;
  }
  // A topicRow of -2 gives no topic line at all. Any other negative value means no pattern
  // matched, and the row in force is then taken from state.currentTopic; 0 and up is the row that
  // matched.
  if (trace.topicRow != -2) {
    const bool kept = trace.topicRow < 0;
    lines.push_back(TopicLines(state, kept ? state.currentTopic : trace.topicRow, kept));
  }
  for (const SearchRecord& search : trace.searches) {
    std::string prefix = "# ";
    if (search.continuation) prefix += "continuation search for " + Quote(search.barText) + ": ";
    const std::string name = Shown(search.path);
    if (!search.opened) {
      lines.push_back(prefix + name + ": no such file");
    } else if (!search.matched) {
      lines.push_back(prefix + name + ": no block matched (" + std::to_string(search.blocksRead) +
                      (search.blocksRead == 1 ? " block)" : " blocks)"));
    } else {
      std::string text = prefix + OffsetLocation(search.path, search.blockOffset) + ": block " +
                         Quote(search.pattern) + " matched";
      const std::string captures = CaptureList(search);
      if (!captures.empty()) text += "; " + captures;
      // A matched block with no reply line to offer still ends the search of its file, which
      // explains why later blocks that would fit are not listed.
      if (search.offered == 0) {
        text += "; it offers no reply line, so the rest of the file is not searched";
      } else {
        text += "; " + std::to_string(search.offered) +
                (search.offered == 1 ? " reply line" : " reply lines");
      }
      lines.push_back(text);
    }
  }
  if (trace.fallback.used) {
    const FallbackRecord& fallback = trace.fallback;
    if (fallback.lineNumber == 0) {
      lines.push_back("# no block answered: fallback " + Shown(fallback.path) +
                      " has no line to choose, so the reply is empty");
    } else {
      lines.push_back("# no block answered: fallback " + FallbackLocation(fallback) + " (line " +
                      std::to_string(fallback.lineNumber) + " of " +
                      std::to_string(fallback.count) + "): " + Quote(trace.chosenRow));
    }
  } else if (trace.replyTyped) {
    // trace.chosen counts from 0: a value of 2 among 5 candidates prints as "3 of 5".
    lines.push_back("# candidate " + std::to_string(trace.chosen + 1) + " of " +
                    std::to_string(trace.candidateCount) + ": " + Quote(trace.chosenRow));
  }
  if (state.barMode && reply.end == ReplyEnd::kTyped) {
    lines.push_back("# the reply leaves the bar text " +
                    Quote(TextView(state.captureSlots.barText)) +
                    ": the next line looks for continuation blocks first");
  }
  if (!trace.unknownCodes.empty()) {
    lines.push_back("# the typed row holds a code that does nothing (murlo-pack check names it)");
  }
  // Done last, over the finished lines, so that patterns, captures, replies and file names all
  // pass through it, wherever they were added.
  for (std::string& line : lines) line = VisibleControls(line);
  return lines;
}

}  // namespace murlo::tools

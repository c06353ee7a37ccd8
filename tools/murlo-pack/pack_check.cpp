// Checking a language pack (see pack_check.h).
//
// The engine's readers decide the structure: ReadTopicTable gives the topic
// rows and lastTopic, CountReplyLines the usable fallback lines, the block
// reader (walked in bar mode with an empty bar text, which no block fits, so
// that it reads every block to the end) gives where each block starts. The
// lines of FileLines then say where each thing stands and how long it is.
// Every reply line is typed once by TypeReply on a screen nobody sees, which
// reports its unknown codes and leaves the bar text it records. The traps are
// tested with the engine's matchers too: keywords on lines of a single word
// (keyword_traps.h), the parts of each pattern on lines built from it
// (alternative_traps.h), continuation blocks on a few lines that share nothing.
#include "pack_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "allow_list.h"
#include "alternative_traps.h"
#include "chat_state.h"
#include "conversation/reply_block_reader.h"
#include "conversation/reply_matching.h"
#include "conversation/reply_template.h"
#include "conversation/topic_detection.h"
#include "file_lines.h"
#include "keyword_traps.h"
#include "language/language_pack.h"
#include "pack_location.h"
#include "text_encoding.h"
#include "trace_recorder.h"
#include "word_list.h"

namespace murlo::tools {

namespace {

// A pattern may fill its whole array, so its limit is the number of cells itself; the other texts
// give up one cell, hence the "- 1" in the three limits that follow. Text beyond these lengths is
// what the checks report as cut.
constexpr std::size_t kPatternLength = kPatternCells;                      // 79
constexpr std::size_t kReplyLength = kReplyCells - 1;                      // 78
constexpr std::size_t kNameLength = kNameCells - 1;                        // 24
constexpr std::size_t kFileNameLength = sizeof(TopicEntry::fileName) - 1;  // 8
constexpr std::size_t kShownTrapWords = 3;

// In the order of the first seven lines of the language file, so the line's index picks the name
// directly.
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
// Lines that share no word and hardly a letter: a continuation pattern that
// matches all of them (in the file's own end mark) accepts every line.
constexpr const char* kUnrelatedLines[] = {"x", "no", "42", "what a strange thing to say",
                                           "let us talk about the weather"};

// The characters a topic row compares literally although a reply pattern gives
// them a meaning.
constexpr char kPatternCharacters[] = "^@#*\\";

// Index 0 belongs to the ninth line of the language file (index 8), because seven weekday names
// and a separator line come first.
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// A line that an author may have meant as an end line but that is not one:
// only exactly "---" ends a block or a list.
bool LooksLikeEndLine(const std::string& text) {
  // The real end line is ruled out first, since it would pass the dash test below.
  if (text == "---") return false;
  // Blanks and tabs around the dashes are ignored: " ---", "--- " and "----" look like end lines,
  // while "--" is too short and "- - -" fails because of its inner blanks.
  std::size_t first = text.find_first_not_of(" \t");
  std::size_t last = text.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::string core = text.substr(first, last - first + 1);
  return core.size() >= 3 && core.find_first_not_of('-') == std::string::npos;
}

bool EndsWithBlank(const std::string& text) {
  // An empty text has no last character to look at, so it is tested before back().
  return !text.empty() && text.back() == ' ';
}

std::string Characters(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

bool IsDirectory(const std::string& path) {
  // An empty path stands for the current directory, as it does when it is used as a prefix of a
  // file name. stat follows links, so a link to a directory counts as one.
  struct stat info {};
  return stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A reply line whose bar code the next line's continuation blocks answer.
struct BarCode {
  std::string file;
  int line;
  // Kept with its bars, as the engine recorded it: an empty bar text is "||".
  std::string barText;
  std::string question;  // the reply line up to its bar code
};

// Filled in two steps: CheckReplyFile enters the place, the pattern and the end mark, and
// CheckBarCodes then sets the two flags and the list once the bar codes of the whole pack are
// known.
struct ContinuationBlock {
  std::string file;
  int line;
  std::string pattern;  // as the block reader keeps it (79 characters at most)
  char endMark;         // of the lines its file answers
  // Set when at least one bar text fits the block; only then does barCodes have a first element.
  bool reached = false;
  // Set when, for some bar text, the pattern has text left where matching begins. A block can be
  // reached and still have nothing to match a line with.
  bool answersLines = false;
  // Indexes into PackChecker::barCodes_, which no longer grows when they are stored.
  std::vector<std::size_t> barCodes;  // that lead to it
};

// A keyword of a block's pattern, where it stands.
struct PatternSite {
  std::string file;
  int line;
  std::string pattern;
  char endMark;
};

// The end mark of the lines a reply file answers: "?" for the Q files.
char EndMarkOf(const std::string& name) {
  // The kind of a reply file is the last letter of its name. The letter is folded because the name
  // may stand in either case, and any letter but Q gives the full stop.
  return !name.empty() && UpperCase(name.back()) == 'Q' ? '?' : '.';
}

// Runs the checks of one pack on a single ChatState that serves as scratch space. The checks
// overwrite its pattern line, input line, bar text and response rows, so each sets what it needs
// before it calls the engine. The topic table is the exception: CheckTopicTable loads it once and
// CheckKeywords still reads it at the end, so nothing in between may replace it.
class PackChecker {
 public:
  // The recorder is given the state's address and the state in turn points to the recorder. So
  // state_ has to be declared before recorder_, and the checker has to stay where it was built.
  // The findings and the word list belong to the caller and must outlive the checker.
  PackChecker(const std::string& directory, const std::string& code, const WordList* words,
              Findings& findings)
      : code_(code),
        words_(words),
        findings_(findings),
        state_(std::make_unique<ChatState>()),
        recorder_(state_.get(), nullptr) {
    ChatState& state = *state_;
    state.trace = &recorder_;
    AssignText(state.languageDirectory, directory);
    AssignText(state.activeLanguageCode, code);
    // A language code has one or two characters; this ends it after the second, whatever was
    // copied.
    state.activeLanguageCode[2] = '\0';
    state.userTable.users[0].sex = 'M';
  }

  void Run();
  // Stays -1 when the topic table could not be read, which the summary takes as "say nothing about
  // rows".
  int freeTopicRows() const { return freeTopicRows_; }

 private:
  std::string FileName(const char* baseName, char letter);
  bool Opens(const std::string& path);
  // The message of the program when a pack file is missing.
  std::string OpenError(const char* word, char letter) const;

  void CheckLanguageFile();
  void CheckTopicTable();
  // `word` is the upper-case name for the error message; `idle` changes only the wording of the
  // warning about a file without lines.
  void CheckCountedFile(const char* baseName, char letter, const char* word, bool idle);
  void CheckReplyFile(const std::string& name);
  void CheckReplyRow(const std::string& name, int line, std::string_view row);
  void CheckBarCodes();
  bool AcceptsEveryLine(const ContinuationBlock& block, const std::string& barText);
  void CheckAlternatives();
  void CheckKeywords();
  void CheckKeyword(TrapFinder& finder, const Keyword& keyword, KeywordMatcher matcher,
                    const std::string& file, int line, char endMark,
                    const std::function<bool(const std::string&)>& caughtEarlier);

  std::string code_;
  // Null when the language has no usable word list; the keyword check is then skipped.
  const WordList* words_;
  Findings& findings_;
  std::unique_ptr<ChatState> state_;
  TraceRecorder recorder_;
  std::vector<std::string> replyFiles_;  // existing reply files to check, each once
  // Also filled from the fallback and idle files, as their lines go through CheckReplyRow too.
  std::vector<BarCode> barCodes_;
  std::vector<ContinuationBlock> continuations_;
  // Gathered from the topic table, the fallback and idle files and the reply files. It has to be
  // complete before a TrapFinder is made, since that ranks the words in its constructor.
  PackVocabulary vocabulary_;
  std::vector<PatternSite> patternSites_;
  // Indexed like the topics of the language pack; 0 marks a row to leave out.
  std::vector<int> topicRowLines_;  // the line of each topic row the keyword check tries
  // The key is the end mark followed by the folded run, such as "?yes".
  std::map<std::string, KeywordTrap> trapsOfRuns_;
  // -1 until CheckTopicTable has counted the rows.
  int freeTopicRows_ = -1;
};

// The path is built from the directory and the language code that the constructor put into the
// state. Findings name the file by this result too, so a lookup and its report agree.
std::string PackChecker::FileName(const char* baseName, char letter) {
  char path[kPathCells];
  PackFilePath(*state_, baseName, letter, path, sizeof path);
  return ExistingName(path);
}

// Only asks whether the file is there. Zero is success, and any error other than the one for size
// makes the file count as missing.
bool PackChecker::Opens(const std::string& path) {
  TextFile probe;
  // A file too large to be opened is there all the same: its own check says why.
  const int error = probe.OpenRead(path.c_str());
  return error == 0 || error == EFBIG;
}

std::string PackChecker::OpenError(const char* word, char letter) const {
  // With the code "E", the word "TOPIC" and the letter 'T' the quoted text ends in TOPIC.ET.
  return std::string("missing: the program ends with \"Error opening ") + word + "." + code_ +
         letter + "\"";
}

void PackChecker::Run() {
  // The order matters from here on. The topic table yields the list of reply files, and these
  // yield the blocks, patterns and bar codes that the last checks compare across the whole pack.
  CheckLanguageFile();
  CheckTopicTable();
  CheckCountedFile("unknown", 'n', "UNKNOWN", false);
  CheckCountedFile("unknown", 'q', "UNKNOWN", false);
  CheckCountedFile("wait", 'w', "WAIT", true);
  for (char kind : {'N', 'Q'}) {
    const std::string name = FileName("Resource", kind);
    if (!Opens(name)) {
      // A warning rather than an error, because the unknown files still supply a reply when
      // Resource is missing.
      findings_.Warning(name, 1,
                        std::string("missing: ") + (kind == 'N' ? "statements" : "questions") +
                            " that no topic file answers get a fallback reply");
    } else if (std::find(replyFiles_.begin(), replyFiles_.end(), name) == replyFiles_.end()) {
      // A topic row may name Resource itself, and the file is then in the list already. Entered
      // twice, its findings would be doubled and its blocks recorded twice.
      replyFiles_.push_back(name);
    }
  }
  // The list is complete by now. CheckReplyFile must not add to it, as that could invalidate this
  // loop.
  for (const std::string& name : replyFiles_) CheckReplyFile(name);
  // Has to wait for every file: a bar code is compared with the continuation blocks of all reply
  // files, not just of its own.
  CheckBarCodes();
  CheckAlternatives();
  // Last, because it ranks the words that all the earlier checks have added to the vocabulary.
  if (words_ != nullptr) CheckKeywords();
}

void PackChecker::CheckLanguageFile() {
  const std::string name = FileName("Language", 'l');
  const FileLines file = ReadFileLines(name);
  if (!file.opened) {
    findings_.Error(name, 1, OpenError("LANGUAGE", 'L'));
    return;
  }
  // False means that the lines as split here are not what the program would read, so judging them
  // one by one would mislead.
  if (!CheckFileBytes(name, file, findings_)) return;
  const std::vector<FileLine>& lines = file.lines;
  if (lines.size() < 20) {
    const int last = lines.empty() ? 1 : lines.back().number;
    findings_.Error(
        name, last,
        std::to_string(lines.size()) + (lines.size() == 1 ? " line" : " lines") +
            ": the program reads 20 (seven weekday names from Sunday, a "
            "separator line, twelve month names), so the names after this line are empty");
  }
  // Bounded by both limits, so a short file still has the names it does hold checked.
  for (std::size_t i = 0; i < lines.size() && i < 20; ++i) {
    if (i == 7) continue;  // the separator line, whatever it holds
    // Indexes 0 to 6 are weekdays and 8 to 19 are months: index 8 gives month 0, January, and
    // index 19 gives month 11, December.
    const std::string what = i < 7 ? std::string("the weekday name for ") + kDayNames[i]
                                   : std::string("the month name for ") + kMonthNames[i - 8];
    const std::string& text = lines[i].text;
    if (text.size() > kNameLength) {
      findings_.Error(name, lines[i].number,
                      what + " has " + Characters(text.size()) + "; the program keeps " +
                          std::to_string(kNameLength) + " (" + Quote(text.substr(0, kNameLength)) +
                          ")");
    } else if (text.empty()) {
      findings_.Warning(name, lines[i].number, what + " is empty: it types nothing");
    }
  }
  // Blank lines at the end are no concern, and one warning at the first line with text stands for
  // all that follow.
  for (std::size_t i = 20; i < lines.size(); ++i) {
    if (lines[i].text.empty()) continue;
    findings_.Warning(name, lines[i].number, "lines after line 20 are not read");
    break;
  }
}

// Whether every line that holds `later` (tried in a few settings, where the
// later pattern itself matches) is matched by `earlier` too.
bool Shadows(const char (&earlier)[kPatternCells], const char (&later)[kPatternCells]) {
  // Works on the pattern as the engine keeps it, so a pattern that was cut is judged by what is
  // left of it.
  const std::string pattern(TextView(later));
  int tried = 0;
  // A "_" stands for a boundary and not for a character of the line, so each is replaced by a
  // blank in one round and by a full stop in the next: "_hi_" gives " hi " and ".hi.".
  for (char boundary : {' ', '.'}) {
    std::string core = pattern;
    for (char& c : core) {
      if (c == '_') c = boundary;
    }
    // Four settings: alone as a statement, alone as a question, between other words, and inside
    // letters. The last one keeps a bounded row from seeming to shadow an open one: "xyhiyx." is
    // matched by "hi" but not by an earlier "_hi_".
    for (const std::string& probe :
         {core + ".", core + "?", "a " + core + " a.", "xy" + core + "yx."}) {
      // A line that the later pattern does not match says nothing about whether it is shadowed, so
      // it is not counted.
      if (!TopicPatternMatches(later, probe.c_str())) continue;
      ++tried;
      // One line that gets past the earlier row is enough to show that the later one can be
      // reached.
      if (!TopicPatternMatches(earlier, probe.c_str())) return false;
    }
  }
  // Without this count, a pattern that matched none of the lines would be called shadowed although
  // nothing was compared.
  return tried > 0;
}

// Compares two views of the same file: the engine's table tells what the program will use, and the
// lines tell how long each text was before it was cut and where it stands. It also prepares later
// checks by filling replyFiles_, topicRowLines_ and the vocabulary, and by leaving the table
// loaded in the state.
void PackChecker::CheckTopicTable() {
  const std::string name = FileName("topic", 't');
  const FileLines file = ReadFileLines(name);
  if (!file.opened) {
    findings_.Error(name, 1, OpenError("TOPIC", 'T'));
    return;
  }
  if (!CheckFileBytes(name, file, findings_)) return;
  ChatState& state = *state_;
  LanguagePack& pack = state.languagePack;
  if (state.dataFile.OpenRead(name.c_str()) != 0) return;
  // The index of the last row that can match, or -1 when there is none; the row read after it is
  // taken for the end marker, whatever it holds.
  const int lastTopic = ReadTopicTable(state.dataFile, pack);
  state.dataFile.Close();

  const std::vector<FileLine>& lines = file.lines;
  for (const FileLine& line : lines) vocabulary_.Add(line.text);
  // Turns an index into a line number for a finding. An index past the end gives the last line, so
  // a table that breaks off is reported where it breaks off; an empty file gives 1.
  auto numberOf = [&](std::size_t index) {
    if (lines.empty()) return 1;
    return index < lines.size() ? lines[index].number : lines.back().number;
  };
  // Rows count from 0 and the marker's row comes after the last topic. With three topics and a
  // marker, lastTopic is 2 and 4 rows are read, so kTopicRows - 4 of the kTopicRows - 1 usable
  // rows are free.
  const int rowsRead = lastTopic + 2;
  const bool markerSeen = TextView(pack.topics[rowsRead - 1].pattern) == "---";
  // The marker takes a row of its own (without one, the last row read is lost).
  freeTopicRows_ = rowsRead < kTopicRows ? kTopicRows - rowsRead : 0;
  // An entry for each topic; the loop below puts in the line numbers.
  topicRowLines_.assign(static_cast<std::size_t>(lastTopic + 1), 0);
  // A row takes two lines, pattern and file name, so row r begins at index 2r: after three topics
  // the marker is expected at index 6.
  const std::size_t markerIndex = static_cast<std::size_t>(rowsRead - 1) * 2;
  // Three cases look alike to the engine but need different advice: the table is full, the file is
  // empty, or the marker was forgotten. The full table is tested first, since adding a marker
  // would not help there.
  if (!markerSeen) {
    if (rowsRead >= kTopicRows) {
      findings_.Error(name, numberOf(markerIndex),
                      "the table holds at most 200 topics: the program reads up to this row and "
                      "uses none from here on");
    } else if (lines.empty()) {
      findings_.Error(name, 1, "empty: the table needs its end marker \"---\"");
    } else {
      findings_.Error(name, numberOf(markerIndex),
                      "no end marker \"---\": the last topic row (" +
                          Quote(TextView(pack.topics[rowsRead - 1].pattern)) +
                          ") is never examined");
    }
  } else {
    // Looks for the first line with text after the marker and reports just that one.
    for (std::size_t i = markerIndex + 1; i < lines.size(); ++i) {
      if (lines[i].text.empty()) continue;
      findings_.Warning(name, lines[i].number, "lines after the end marker are not read");
      break;
    }
  }

  // emplace keeps the first row entered for a pattern, so a third copy is reported against the
  // first and not the second.
  std::map<std::string, int> firstRowOf;          // folded pattern -> row
  std::map<std::string, bool> replyFilesChecked;  // folded base name
  for (int t = 0; t <= lastTopic; ++t) {
    const TopicEntry& entry = pack.topics[t];
    const std::size_t patternIndex = static_cast<std::size_t>(t) * 2;
    const int patternLine = numberOf(patternIndex);
    const int nameLine = numberOf(patternIndex + 1);
    // The whole line from the file, in contrast to entry.pattern, which has already been cut.
    // Lengths are measured on this one and meaning is judged on the other.
    const std::string patternText = patternIndex < lines.size() ? lines[patternIndex].text : "";
    const std::string nameText =
        patternIndex + 1 < lines.size() ? lines[patternIndex + 1].text : "";
    const std::string pattern(TextView(entry.pattern));
    const std::string fileName(TextView(entry.fileName));

    if (patternText.size() > kPatternLength) {
      findings_.Error(name, patternLine,
                      "topic pattern of " + Characters(patternText.size()) +
                          ": the program keeps " + std::to_string(kPatternLength));
    }
    topicRowLines_[static_cast<std::size_t>(t)] = patternLine;
    const std::size_t literal = pattern.find_first_of(kPatternCharacters);
    if (literal != std::string::npos) {
      // Collects each special character once, in the order of appearance: "a^b^c#" gives "^#".
      std::string held;
      for (char c : pattern) {
        if (std::string_view(kPatternCharacters).find(c) != std::string_view::npos &&
            held.find(c) == std::string::npos)
          held += c;
      }
      findings_.Warning(name, patternLine,
                        "the topic row " + Quote(pattern) + " holds " + Quote(held) +
                            ", which topic rows compare literally: it fires only on a line that "
                            "holds them as typed (a row has no alternatives, captures or "
                            "follow-ups: write one row for each keyword)");
      // Takes the row out of the keyword check: it fires only on lines that hold the characters
      // literally, so words found inside others would be noise.
      topicRowLines_[static_cast<std::size_t>(t)] = 0;
    }
    // At most one of these is reported, the most basic first: an empty pattern or a lone "_" needs
    // no advice about blanks.
    if (pattern.empty()) {
      findings_.Warning(name, patternLine, "empty topic pattern: it never matches");
    } else if (pattern == "_") {
      findings_.Warning(name, patternLine, "a topic pattern of \"_\" alone never matches");
    } else if (EndsWithBlank(pattern)) {
      findings_.Warning(name, patternLine,
                        "the topic pattern ends with a blank, which the line must hold too (\"_\" "
                        "also matches the full stop at the end)");
    }
    // Empty patterns have had their own warning and are not duplicates of each other in any useful
    // sense.
    if (!pattern.empty()) {
      // Folded, so that "Hi" and "hi" count as the same pattern. Row numbers in the messages count
      // from 0, unlike line numbers.
      auto [seen, inserted] = firstRowOf.emplace(Folded(pattern), t);
      if (!inserted) {
        findings_.Error(name, patternLine,
                        "never reached: row " + std::to_string(seen->second) + " (line " +
                            std::to_string(numberOf(static_cast<std::size_t>(seen->second) * 2)) +
                            ") has the same pattern and is tested first");
      } else {
        // Tried only for a pattern that is no exact duplicate, which would be reported twice
        // otherwise. The first earlier row that shadows it is named and the search ends there.
        for (int u = 0; u < t; ++u) {
          if (TextLength(pack.topics[u].pattern) == 0 ||
              !Shadows(pack.topics[u].pattern, entry.pattern))
            continue;
          findings_.Warning(name, patternLine,
                            "probably never reached: row " + std::to_string(u) + " (" +
                                Quote(TextView(pack.topics[u].pattern)) + ", line " +
                                std::to_string(numberOf(static_cast<std::size_t>(u) * 2)) +
                                ") is tested first and matches the lines that hold this pattern");
          break;
        }
      }
    }

    if (nameText.size() > kFileNameLength) {
      // The message shows the names with the cut applied, because those are the files the program
      // looks for.
      findings_.Error(name, nameLine,
                      "file name of " + Characters(nameText.size()) + ": the program keeps " +
                          std::to_string(kFileNameLength) + " and opens " +
                          Quote(fileName + "." + code_ + "N") + " and " +
                          Quote(fileName + "." + code_ + "Q"));
    }
    // Without a name there is nothing to look up; the row's pattern has already been checked.
    if (fileName.empty()) {
      findings_.Error(name, nameLine, "empty file name: this topic has no reply files");
      continue;
    }
    // Comes before any use of the name as a path, so the checker does not look for files that the
    // program itself refuses to open.
    if (!IsSafeBaseName(entry.fileName)) {
      findings_.Error(
          name, nameLine,
          "the file name " + Quote(fileName) +
              " holds a path separator or \"..\": the program never opens its reply files");
      continue;
    }
    // Several rows may share one base name. Its files are looked up at the first of them, so each
    // file is listed once and a missing one is reported once.
    if (!replyFilesChecked.emplace(Folded(fileName), true).second) continue;
    const std::string statements = FileName(entry.fileName, 'N');
    const std::string questions = FileName(entry.fileName, 'Q');
    const bool hasStatements = Opens(statements);
    const bool hasQuestions = Opens(questions);
    // Lists just the files that exist; CheckReplyFile relies on that and stays silent when it
    // cannot open one.
    if (hasStatements) replyFiles_.push_back(statements);
    if (hasQuestions) replyFiles_.push_back(questions);
    // Both files missing is an error, since the topic then answers nothing; one missing is a
    // warning, as Resource can take over that kind of line.
    if (!hasStatements && !hasQuestions) {
      findings_.Error(name, nameLine,
                      "no reply file " + Quote(fileName + "." + code_ + "N") + " or " +
                          Quote(fileName + "." + code_ + "Q") +
                          ": the topic's lines are answered from Resource or a fallback");
    } else if (!hasStatements || !hasQuestions) {
      findings_.Warning(name, nameLine,
                        "no reply file " +
                            Quote(fileName + "." + code_ + (hasStatements ? "Q" : "N")) + ": " +
                            (hasStatements ? "questions" : "statements") +
                            " on this topic are answered from Resource");
    }
  }
}

// Checks a file from which one line is picked: the fallback replies and the idle remarks. The
// engine's count decides which lines can be chosen, and the lines of the file give their lengths
// and numbers.
void PackChecker::CheckCountedFile(const char* baseName, char letter, const char* word, bool idle) {
  const std::string name = FileName(baseName, letter);
  const FileLines file = ReadFileLines(name);
  if (!file.opened) {
    findings_.Error(name, 1, OpenError(word, static_cast<char>(UpperCase(letter))));
    return;
  }
  if (!CheckFileBytes(name, file, findings_)) return;
  ChatState& state = *state_;
  if (state.dataFile.OpenRead(name.c_str()) != 0) return;
  const int count = CountReplyLines(state.dataFile);
  state.dataFile.Close();

  const std::vector<FileLine>& lines = file.lines;
  for (const FileLine& line : lines) vocabulary_.Add(line.text);
  // The number of lines stands for "no marker found".
  std::size_t marker = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text == "---") {
      marker = i;
      break;
    }
  }
  // An empty file lacks the marker too, but it is left to the warning about a count of zero, which
  // says what follows from it.
  if (marker == lines.size() && !lines.empty()) {
    findings_.Error(name, lines.back().number,
                    "no end marker \"---\": the last line is never chosen");
  } else {
    for (std::size_t i = marker + 1; i < lines.size(); ++i) {
      if (lines[i].text.empty()) continue;
      findings_.Warning(name, lines[i].number, "lines after the end marker are not read");
      break;
    }
  }
  if (count == 0) {
    findings_.Warning(name, 1,
                      idle ? "no line before the end marker: no idle remark is ever made"
                           : "no line before the end marker: the fallback reply is empty");
  }
  // Checks just the lines that can be chosen, so text after the marker gets no further findings.
  // The second bound keeps the index within the lines of the file.
  for (std::size_t i = 0; i < static_cast<std::size_t>(count) && i < lines.size(); ++i) {
    const FileLine& line = lines[i];
    if (line.text.size() > kReplyLength) {
      findings_.Error(name, line.number,
                      "line of " + Characters(line.text.size()) + ": the program keeps " +
                          std::to_string(kReplyLength));
    }
    if (LooksLikeEndLine(line.text)) {
      // Only a warning here, because such a line does no more than become one of the choices; in a
      // reply file it would swallow the next block.
      findings_.Warning(name, line.number,
                        "not an end marker (only exactly \"---\" is one): it is a line to choose");
    } else if (line.text.empty()) {
      findings_.Warning(name, line.number, "empty line: when it is chosen, the reply is empty");
    }
    // The line is cut to the kept length first, so codes beyond the cut are not reported: the
    // program does not see them.
    CheckReplyRow(name, line.number, std::string_view(line.text).substr(0, kReplyLength));
  }
}

// Splits the file into blocks where the engine does, checks each block and records its pattern for
// the checks that follow. The bar codes of its reply lines are recorded through CheckReplyRow.
void PackChecker::CheckReplyFile(const std::string& name) {
  const FileLines file = ReadFileLines(name);
  if (!file.opened || !CheckFileBytes(name, file, findings_)) return;
  const std::vector<FileLine>& lines = file.lines;
  if (lines.empty()) {
    findings_.Warning(name, 1, "empty: no block answers from it");
    return;
  }
  for (const FileLine& line : lines) vocabulary_.Add(line.text);

  const std::vector<std::uint64_t> offsets = ReplyBlockOffsets(name);

  std::map<std::string, int> firstLineOf;  // folded pattern -> line
  // A block covers the lines from `start` up to but not including `stop`. With the pattern at
  // index 4, replies at 5 and 6, "---" at 7 and the next block at 8, `rowsEnd` is 7 and the reply
  // rows are 5 and 6.
  for (std::size_t b = 0; b < offsets.size(); ++b) {
    const std::size_t start = file.LineIndexAt(offsets[b]);
    const std::size_t stop =
        b + 1 < offsets.size() ? file.LineIndexAt(offsets[b + 1]) : lines.size();
    // Skips an offset at the very end of the file and one that falls on the same line as the next,
    // since neither leaves a line to look at.
    if (start >= lines.size() || stop <= start) continue;
    const FileLine& patternLine = lines[start];
    // Needs two lines at least, because the first is read as the pattern even when it is "---".
    const bool hasEndLine = stop - start >= 2 && lines[stop - 1].text == "---";
    const std::size_t rowsEnd = hasEndLine ? stop - 1 : stop;

    // Concerns the last line of the file when it has no line end. The block goes no further, as a
    // pattern that is not tested can neither match nor hide another.
    if (patternLine.end == LineEnd::kEndOfFile && start + 1 == lines.size()) {
      findings_.Warning(name, patternLine.number,
                        "the end of the file cuts this pattern line off: it is never tested");
      continue;
    }
    if (patternLine.text.empty()) {
      // With more lines after it, the blank line takes over the block that was meant to start
      // there, which is an error; alone at the end it does no harm beyond being there.
      if (stop - start >= 2) {
        findings_.Error(name, patternLine.number,
                        "blank line between blocks: the program takes it as a pattern that never "
                        "matches, and the block at line " +
                            std::to_string(lines[start + 1].number) +
                            " becomes its reply lines and is never tested");
      } else {
        findings_.Warning(name, patternLine.number, "blank line at the end of the file");
      }
      // The checks below need a pattern with at least one character; pattern[0] relies on this.
      continue;
    }
    if (patternLine.text.size() > kPatternLength) {
      findings_.Error(name, patternLine.number,
                      "pattern line of " + Characters(patternLine.text.size()) +
                          ": the program keeps " + std::to_string(kPatternLength));
    }
    // Cut to what the program keeps, so two long patterns that differ only beyond the cut are
    // rightly found to be the same.
    const std::string pattern = patternLine.text.substr(0, kPatternLength);
    if (EndsWithBlank(pattern)) {
      findings_.Warning(name, patternLine.number,
                        "the pattern ends with a blank, which the line must hold too (\"_\" also "
                        "matches the full stop at the end)");
    }
    auto [seen, inserted] = firstLineOf.emplace(Folded(pattern), patternLine.number);
    if (!inserted) {
      findings_.Error(name, patternLine.number,
                      "never reached: the block at line " + std::to_string(seen->second) +
                          " has the same pattern and is tested first");
    }
    // A leading backslash makes it a continuation block. It is listed here for CheckBarCodes and
    // also, like any other pattern, in patternSites_ below.
    if (pattern[0] == '\\') {
      continuations_.push_back(
          ContinuationBlock{name, patternLine.number, pattern, EndMarkOf(name), false, false, {}});
    }
    patternSites_.push_back(PatternSite{name, patternLine.number, pattern, EndMarkOf(name)});
    // A missing end line can be told only at the last block, since elsewhere the block simply runs
    // on. A lone pattern line is left to the warning about having no replies.
    if (!hasEndLine && b + 1 == offsets.size() && stop - start >= 2) {
      findings_.Warning(name, lines[stop - 1].number, "the last block has no end line \"---\"");
    }

    int forMen = 0;
    int forWomen = 0;
    for (std::size_t i = start + 1; i < rowsEnd; ++i) {
      const std::string& row = lines[i].text;
      // A row that begins with "^M" is for men and one with "^F" for women, in either case of the
      // letter; any other row counts for both. Two "^M", three "^F" and seven plain rows make 9
      // for men and 10 for women.
      const char meant = row.size() >= 2 && row[0] == '^' ? UpperCase(row[1]) : '\0';
      if (meant != 'F') ++forMen;
      if (meant != 'M') ++forWomen;
    }
    // Tested before the counts: without rows both are zero, and the message about men or women
    // would be half the truth. After it, at most one count can be zero, as each row adds to at
    // least one.
    if (rowsEnd == start + 1) {
      findings_.Warning(name, patternLine.number,
                        "block with no reply line: when its pattern matches, nothing is typed and "
                        "the later blocks of this file are not tested");
    } else if (forMen == 0 || forWomen == 0) {
      findings_.Warning(name, patternLine.number,
                        std::string("no reply line for ") + (forMen == 0 ? "men" : "women") +
                            ": for them the block types nothing and the later blocks of this file "
                            "are not tested");
    }
    // A person is offered the rows for their own sex, so the larger count is compared with the
    // limit, not the total of the rows.
    const int most = forMen > forWomen ? forMen : forWomen;
    if (most > kOfferedRows) {
      findings_.Warning(name, patternLine.number,
                        std::to_string(most) + " reply lines: only the first " +
                            std::to_string(kOfferedRows) + " are offered");
    }
    for (std::size_t i = start + 1; i < rowsEnd; ++i) {
      const FileLine& line = lines[i];
      if (line.text.size() > kReplyLength) {
        findings_.Error(name, line.number,
                        "reply line of " + Characters(line.text.size()) + ": the program keeps " +
                            std::to_string(kReplyLength));
      }
      if (LooksLikeEndLine(line.text)) {
        findings_.Error(name, line.number,
                        "not an end line (only exactly \"---\" ends a block): the block goes on "
                        "to the next end line");
      }
      // Also done for rows beyond the number offered, so that their codes are checked as well.
      CheckReplyRow(name, line.number, std::string_view(line.text).substr(0, kReplyLength));
    }
  }
}

// Types one line through the engine and reads the traces it leaves: the recorder's unknown codes
// become errors, and a bar mode switched on means that the line holds a bar code. The row must
// already be cut to what the program keeps.
void PackChecker::CheckReplyRow(const std::string& name, int line, std::string_view row) {
  ChatState& state = *state_;
  AssignText(state.responseBuffer.rows[0], row);
  // Clears the codes recorded for the line before, which would otherwise be reported again for
  // this one.
  recorder_.Reset();
  // Has to be off before typing, since afterwards it is the sign that this very line set it.
  state.barMode = false;
  state.navCode = kNavNone;
  try {
    TypeReply(state, 1);
  } catch (const ProgramExit&) {  // the quit code: the row is typed up to it
  }
  const std::string text(row);
  // Positions count from 0 and columns from 1. The tests go from the end of the line inward, so
  // that each later one can look at the characters it needs.
  for (int position : recorder_.unknownCodes) {
    const std::size_t p = static_cast<std::size_t>(position);
    const std::string column = " (column " + std::to_string(p + 1) + ")";
    std::string message;
    // In "Hi ~" the position is 3 and the length 4, so no character follows. Testing this first
    // makes text[p + 1] valid below.
    if (p + 1 >= text.size()) {
      message = "a \"~\" at the end of the line begins no code and types nothing";
    } else if (text[p + 1] == '~') {
      // In "Hi ~~X" the position is 3 and p + 2 is 5, still within the 6 characters, so "~~X" is
      // quoted; "Hi ~~" ends there and is called cut off.
      message = p + 2 >= text.size()
                    ? "\"~~\" at the end of the line is cut off and types nothing"
                    : "unknown code " + Quote(text.substr(p, 3)) +
                          ": it types nothing (~~Q, ~~M, ~~C and ~~W are the control codes)";
    } else if (UpperCase(text[p + 1]) == 'D') {
      // The letter after "~D" is typed as plain text, so the message quotes the two parts
      // separately.
      message = p + 2 >= text.size() ? "\"~D\" at the end of the line is cut off and types nothing"
                                     : "unknown date code " + Quote(text.substr(p, 3)) + ": the " +
                                           Quote(text.substr(p, 2)) + " types nothing and " +
                                           Quote(text.substr(p + 2, 1)) +
                                           " is typed (~DY, ~DM, ~DD and ~DW are the date codes)";
    } else {
      message = "unknown code " + Quote(text.substr(p, 2)) + ": it types nothing";
    }
    findings_.Error(name, line, message + column);
  }
  if (state.barMode) {
    // The bar text has to be copied now, because the next line typed may overwrite it. The
    // question is the text before the first bar: "Do you like tea?|tea" gives "Do you like tea?".
    barCodes_.push_back(BarCode{name, line, std::string(TextView(state.captureSlots.barText)),
                                std::string(row.substr(0, row.find('|')))});
  }
  // Leaves the state out of bar mode for whoever uses it next.
  state.barMode = false;
}

// Pairs every bar code with every continuation block by asking the engine whether they fit, then
// reports what is left over on either side: bar texts without a block, and blocks that no bar text
// leads to.
void PackChecker::CheckBarCodes() {
  ChatState& state = *state_;
  for (std::size_t b = 0; b < barCodes_.size(); ++b) {
    const BarCode& bar = barCodes_[b];
    if (bar.barText == "||") {
      findings_.Warning(bar.file, bar.line,
                        "bar code at the end of the line: its bar text is empty, and no "
                        "continuation block answers an empty one");
      continue;
    }
    bool answered = false;
    // Goes on after the first fit, as each block that fits must be marked as reached; stopping
    // early would give false warnings about the others.
    for (ContinuationBlock& block : continuations_) {
      ClearText(state.patternLine);
      AssignText(state.patternLine, block.pattern);
      AssignText(state.captureSlots.barText, bar.barText);
      const int start = ContinuationStart(state);
      // A negative start means that the block does not belong to this bar text; otherwise it is
      // the position in the pattern at which matching begins.
      if (start < 0) continue;
      answered = true;
      block.reached = true;
      block.barCodes.push_back(b);
      // A start at the very end of the pattern leaves nothing to match. One bar text that leaves
      // something is enough to set the flag.
      if (static_cast<std::size_t>(start) < block.pattern.size()) block.answersLines = true;
    }
    if (!answered) {
      // Takes off the bar at each end to show how a fitting block would begin: "|tea|" has 5
      // characters, the middle 3 are "tea", and the advice reads "\tea|".
      const std::string hidden = bar.barText.substr(1, bar.barText.size() - 2);
      findings_.Warning(bar.file, bar.line,
                        "no continuation block answers the bar text " + Quote(bar.barText) +
                            " (it would begin " + Quote("\\" + hidden + "|") + ")");
    }
  }
  // A second pass, since a block counts as unreached only after all bar codes have been tried. The
  // order of the tests matters: front() needs a block that was reached.
  for (const ContinuationBlock& block : continuations_) {
    if (!block.reached) {
      findings_.Warning(block.file, block.line,
                        "no reply line's bar code leads to this continuation block");
    } else if (!block.answersLines) {
      findings_.Warning(block.file, block.line,
                        "nothing after the separator: this continuation block answers no line");
    } else if (AcceptsEveryLine(block, barCodes_[block.barCodes.front()].barText)) {
      const BarCode& first = barCodes_[block.barCodes.front()];
      // The first bar code is named in full, and the rest are only counted.
      const std::size_t others = block.barCodes.size() - 1;
      findings_.Warning(
          block.file, block.line,
          "this continuation block accepts every line: whatever the person says after the "
          "question at " +
              ShownPath(first.file) + ":" + std::to_string(first.line) + " (" +
              Quote(first.question) + ")" +
              (others == 0
                   ? std::string()
                   : " and " + std::to_string(others) + (others == 1 ? " other" : " others")) +
              " is answered here, a new subject too; match the answers the question expects "
              "and let other lines fall through");
    }
  }
}

// Judges by example: a pattern that matches all the unrelated lines is taken to match everything.
// It is asked with one bar text, the first that leads to the block.
bool PackChecker::AcceptsEveryLine(const ContinuationBlock& block, const std::string& barText) {
  ChatState& state = *state_;
  for (const char* text : kUnrelatedLines) {
    // Set again for every line, so the outcome does not depend on what the previous match left in
    // the state.
    ClearText(state.patternLine);
    AssignText(state.patternLine, block.pattern);
    AssignText(state.captureSlots.barText, barText);
    const int start = ContinuationStart(state);
    if (start < 0) return false;
    ClearText(state.inputLine.cells);
    // The line gets the end mark that the block's file answers, "x?" in a Q file, since a pattern
    // may include the mark.
    AssignText(state.inputLine.cells, std::string(text) + block.endMark);
    // A single line that falls through shows that the block is selective.
    if (!MatchReplyPattern(state, start)) return false;
  }
  return true;
}

void PackChecker::CheckAlternatives() {
  AlternativeTrapFinder finder;
  for (const PatternSite& site : patternSites_) {
    for (std::string& message : finder.Find(site.pattern, site.endMark))
      findings_.Warning(site.file, site.line, std::move(message));
  }
}

void PackChecker::CheckKeywords() {
  // Made once for all keywords, as its constructor ranks the whole vocabulary.
  TrapFinder finder(*words_, vocabulary_);
  const LanguagePack& pack = state_->languagePack;
  const std::string topicFile = FileName("topic", 't');
  for (std::size_t t = 0; t < topicRowLines_.size(); ++t) {
    // Skips the rows set to 0 for their special characters. When the table could not be read the
    // list is empty and this loop does nothing.
    if (topicRowLines_[t] == 0) continue;
    const std::optional<Keyword> keyword = KeywordOf(TextView(pack.topics[t].pattern));
    // Rows of several words, or of digits alone, are not single keywords and are passed over.
    if (!keyword) continue;
    // A line that an earlier row takes never reaches this one.
    auto caughtEarlier = [&](const std::string& line) {
      // All earlier rows take part, including those left out of this check, since the program
      // tests them first as well.
      for (std::size_t u = 0; u < t; ++u) {
        if (TopicPatternMatches(pack.topics[u].pattern, line.c_str())) return true;
      }
      return false;
    };
    CheckKeyword(finder, *keyword, KeywordMatcher::kTopicRow, topicFile, topicRowLines_[t], '.',
                 caughtEarlier);
  }
  for (const PatternSite& site : patternSites_) {
    for (const std::string& run : PatternRuns(site.pattern)) {
      const std::optional<Keyword> keyword = KeywordOf(run);
      if (keyword) {
        // No function for earlier blocks is passed, so the outcome depends on the run and the end
        // mark alone. That is what allows CheckKeyword to keep it for the next pattern with the
        // same run.
        CheckKeyword(finder, *keyword, KeywordMatcher::kReplyPattern, site.file, site.line,
                     site.endMark, {});
      }
    }
  }
}

void PackChecker::CheckKeyword(TrapFinder& finder, const Keyword& keyword, KeywordMatcher matcher,
                               const std::string& file, int line, char endMark,
                               const std::function<bool(const std::string&)>& caughtEarlier) {
  // A block's runs repeat across a file (the same yes and no in every
  // follow-up): each is tried once.
  const std::string key = std::string(1, endMark) + Folded(keyword.run);
  // Points either to the local result or into the map; references to elements of a std::map stay
  // valid when others are added.
  const KeywordTrap* trap = nullptr;
  KeywordTrap topicTrap;
  if (matcher == KeywordMatcher::kTopicRow) {
    // Not kept for reuse: the outcome depends on which rows come before this one, so the same word
    // may be caught in one place and not in another.
    topicTrap = finder.Find(keyword, matcher, endMark, caughtEarlier);
    trap = &topicTrap;
  } else {
    // The end mark is part of the key because it ends the test lines: "yes" in a statement file
    // and in a question file are tried separately.
    auto found = trapsOfRuns_.find(key);
    if (found == trapsOfRuns_.end())
      found = trapsOfRuns_.emplace(key, finder.Find(keyword, matcher, endMark)).first;
    trap = &found->second;
  }
  if (trap->words.empty()) return;
  std::string examples;
  // The words come most used first, so the examples are the likeliest ones. Of seven words, three
  // are shown and the text goes on with " and 4 more".
  const std::size_t shown =
      trap->words.size() < kShownTrapWords ? trap->words.size() : kShownTrapWords;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) examples += ", ";
    // The trap holds folded words; Spelling gives a form fit to show.
    examples += Quote(words_->Spelling(trap->words[i]));
  }
  const std::size_t more = trap->words.size() - shown;
  if (more > 0) examples += " and " + std::to_string(more) + " more of the pack's words";
  // For "hi", found in "this", both sides are open and the result is " hi_": a blank before and a
  // boundary after.
  const std::string bounded = BoundedForm(keyword, *trap);
  std::string hint;
  // The leading blank must be matched by a character of the line, so the bounded keyword misses
  // the word at the very start. The hint tells the author what the change costs.
  if (trap->firesAfterLetters) hint = "after a blank, so never as the line's first word";
  // In a question file the last word is followed by "?", so the hint offers a second form that
  // ends in the mark itself.
  if (trap->firesBeforeLetters && endMark == '?') {
    hint += std::string(hint.empty() ? "" : "; ") + "and " + Quote(keyword.word + "?") +
            " for a question's last word";
  }
  // The run is passed on unquoted as well, because the allow-list compares it and not the message.
  findings_.KeywordWarning(
      file, line,
      "the keyword " + Quote(keyword.run) + " fires inside other words a person types: " +
          examples + "; bounded: " + Quote(bounded) + (hint.empty() ? "" : " (" + hint + ")"),
      keyword.run);
}

}  // namespace

// Returns false when the lines cannot be taken as the program would read them, and the caller
// should stop. Findings that leave the lines usable are reported and still give true.
bool CheckFileBytes(const std::string& name, const FileLines& file, Findings& findings) {
  if (file.tooLarge) {
    findings.Error(name, 1, "larger than 64 MiB: the program does not open it (not checked)");
    return false;
  }
  // With no CR at all, a single error covers the file; reporting each line would repeat it
  // hundreds of times.
  if (file.hasLineFeed && !file.hasCarriageReturn) {
    findings.Error(name, 1,
                   "LF-only line ends: the program reads the whole file as one line (murlo-pack "
                   "convert --to-cp437 gives it CR LF line ends)");
    return false;
  }
  for (const FileLine& line : file.lines) {
    // Reached when CR LF ends are mixed with lone LFs: the error stands at the first lone LF
    // within each line the program would read.
    if (line.loneLineFeeds == 0) continue;
    findings.Error(name, line.firstLoneLineFeed,
                   "line ends with LF only: the program reads it and the next line as one line");
  }
  // Negative when there is no such byte. The finding goes to the last line, as reading ends there.
  if (file.endMarkOffset >= 0) {
    const int number = file.lines.empty() ? 1 : file.lines.back().number;
    findings.Warning(name, number,
                     "a byte 26 ends the file here for the program: the rest is not read");
  }
  // Lines count from 1, so 0 means that there is none.
  if (file.firstNulLine > 0) {
    findings.Warning(name, file.firstNulLine, "NUL byte: the program ends the text at it");
  }
  if (file.looksLikeUtf8) {
    // An error, yet the check goes on: the structure of the blocks and rows can still be judged.
    findings.Error(
        name, 1, "UTF-8 text: the program reads CP437 (murlo-pack convert --to-cp437 converts it)");
  }
  return true;
}

std::vector<std::uint64_t> ReplyBlockOffsets(const std::string& name) {
  // A state of its own, so that neither the caller's topic table nor its bar mode is touched.
  auto state = std::make_unique<ChatState>();
  TraceRecorder recorder(state.get(), nullptr);
  state->trace = &recorder;
  // A file that cannot be opened gives no offsets, just as one without blocks does.
  if (state->dataFile.OpenRead(name.c_str()) != 0) return {};
  // In bar mode with an empty bar text the block reader tests no block (none
  // fits it) and so reads them all.
  state->barMode = true;
  // Has to be set before the read, as the recorder notes the offsets while the reader passes over
  // the blocks.
  recorder.keepBlockOffsets = true;
  ReadReplyBlock(*state, state->dataFile);
  state->dataFile.Close();
  return recorder.blockOffsets;
}

// Returns null with the reason in `note` when keywords cannot be checked; on success `note` is
// left as it was. A missing list does not make the pack check fail.
std::unique_ptr<WordList> LoadWordListFor(const std::string& code, std::string& note) {
  const LanguageRules* rules = RulesFor(code);
  if (rules == nullptr) {
    note = "no word list for the language \"" + code +
           "\": keywords are not checked for other words they fire inside";
    return nullptr;
  }
  auto words = std::make_unique<WordList>();
  if (!words->Load(rules->path, *rules)) {
    note = std::string("no word list ") + rules->path + " (Debian package " + rules->package +
           "): keywords are not checked for other words they fire inside";
    return nullptr;
  }
  return words;
}

// Collects the findings on the side, filters them through the allow-list and hands on what
// remains. `words` may be null, and so may `summary`.
void CheckPack(const std::string& directory, const std::string& code, const WordList* words,
               Findings& findings, CheckSummary* summary) {
  CheckSummary counts;
  counts.directory = directory;
  // Tested before the checker copies the name into the state, where a longer one would not fit.
  // Nothing else is checked, as the program could not find the pack either.
  if (directory.size() > kLanguageDirectoryLength) {
    findings.Error(directory, 1,
                   "the directory name is longer than the 255 characters the program keeps");
    ++counts.errors;
    if (summary != nullptr) *summary = counts;
    return;
  }
  // Must be a Findings that keeps its entries: the caller's may print at once, and then all()
  // would be empty and nothing could be filtered.
  Findings found;
  PackChecker checker(directory, code, words, found);
  checker.Run();
  counts.freeTopicRows = checker.freeTopicRows();
  AllowList allowList;
  // Problems in the allow-list itself join the findings of the pack and are counted with them.
  allowList.Load(directory, found);
  for (const Finding& finding : found.all()) {
    if (allowList.Allows(finding)) {
      ++counts.allowed;
      continue;
    }
    findings.Add(finding);
    // The conditional picks the counter and the increment applies to it. Allowed findings have
    // been counted separately and do not get here.
    ++(finding.severity == Severity::kError ? counts.errors : counts.warnings);
  }
  Findings unused;
  // Only after the loop can it be told which entries allowed nothing. These warnings are added
  // directly, so the allow-list cannot silence them.
  allowList.ReportUnused(unused);
  for (const Finding& finding : unused.all()) {
    findings.Add(finding);
    ++counts.warnings;
  }
  if (summary != nullptr) *summary = counts;
}

void CheckPack(const std::string& directory, const std::string& code, Findings& findings,
               CheckSummary* summary) {
  std::string note;
  const std::unique_ptr<WordList> words = LoadWordListFor(code, note);
  CheckPack(directory, code, words.get(), findings, summary);
  // Must follow the call, because CheckPack overwrites the whole summary and would wipe out an
  // earlier note.
  if (summary != nullptr) summary->wordListNote = note;
}

void PrintCheckSummary(const CheckSummary& summary, std::ostream& out) {
  std::string shown = summary.directory;
  // Drops one slash at the end, which a directory prefix carries, but leaves the root "/" as it
  // is.
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  if (shown.empty()) shown = ".";
  shown = VisibleControls(ShownPath(shown));
  if (!summary.wordListNote.empty()) out << shown << ": " << summary.wordListNote << '\n';
  auto counted = [](int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
  };
  std::string line;
  // Allowed findings do not count here, so the line can read "no findings" and still go on with
  // how many were allowed.
  if (summary.errors == 0 && summary.warnings == 0) {
    line = "no findings";
  } else {
    line = counted(summary.errors, "error") + ", " + counted(summary.warnings, "warning");
  }
  if (summary.allowed > 0) {
    line += " (" + std::to_string(summary.allowed) + " more allowed by " + kAllowListName + ")";
  }
  // -1 means that the table was not read. One row is reserved for the end marker, hence kTopicRows
  // - 1 as the total.
  if (summary.freeTopicRows >= 0) {
    line += "; " + std::to_string(summary.freeTopicRows) + " of " + std::to_string(kTopicRows - 1) +
            " topic rows free";
  }
  out << shown << ": " << line << '\n';
}

int RunCheck(const ToolArguments& arguments, std::ostream& out, std::ostream& err) {
  const std::string& code = arguments.operands[1];
  if (!IsLanguageCode(code)) {
    err << "murlo-pack: " << VisibleControls(code) << " is not a language code (one or two characters)\n";
    return 2;
  }
  // Asked first, so that a mistyped directory gives one clear message and not an error for each
  // missing file of the pack.
  if (!IsDirectory(arguments.operands[0])) {
    err << "murlo-pack: " << VisibleControls(ShownPath(arguments.operands[0])) << " is not a directory\n";
    return 2;
  }
  // Keeps the findings rather than printing them at once, since the checks do not run in file and
  // line order and Print has to sort them.
  Findings findings;
  CheckSummary summary;
  CheckPack(DirectoryPrefix(arguments.operands[0]), code, findings, &summary);
  findings.Print(out);
  PrintCheckSummary(summary, out);
  // Warnings alone give 0; 1 means at least one error was found, and 2 above means that the
  // arguments were wrong.
  return findings.HasError() ? 1 : 0;
}

}  // namespace murlo::tools

// murlo-pack check DIR CODE: finds what in a language pack makes the program
// behave otherwise than its author meant — missing files, line ends the
// program does not read as lines, lost last entries, texts longer than their
// cells, blocks that swallow or hide other blocks, reply codes that do
// nothing, bar codes and continuation blocks that never meet, topic rows that
// are never reached, unsafe file names; and the traps a pack falls into on
// lines nobody planned for: keywords that fire inside other words (checked
// against the language's word list), alternatives and parts of a pattern
// that fail or fire at the line's end, topic rows written like reply
// patterns, continuation blocks that accept every line. Each finding names
// the file and line; the warnings the pack's authors mean are left out by the allow-list
// beside the pack (allow_list.h).
//
// The pack is read through the engine's own readers (the topic table, the
// counts, the block reader, the continuation check, the topic matcher, the
// reply interpreter run on each reply line); the files are also split into
// lines to report lengths and line ends where they stand.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "arguments.h"
#include "findings.h"

namespace murlo::tools {

class WordList;

// What the closing line of a pack's check says.
struct CheckSummary {
  std::string directory;
  int errors = 0;
  int warnings = 0;
  int allowed = 0;           // warnings the allow-list left out
  int freeTopicRows = -1;    // -1: the topic table was not read
  std::string wordListNote;  // why keywords were not checked against words; empty when they were
};

// The word list of the language `code` (see word_list.h), or nullptr with
// `note` saying why there is none.
std::unique_ptr<WordList> LoadWordListFor(const std::string& code, std::string& note);

// Checks the pack of `code` whose files lie under the prefix `directory`
// (empty, or ending with "/"), its keywords against `words` (nullptr: not
// against words). The allow-list's warnings are left out of `findings`.
void CheckPack(const std::string& directory, const std::string& code, const WordList* words,
               Findings& findings, CheckSummary* summary = nullptr);
// The same with the language's own word list.
void CheckPack(const std::string& directory, const std::string& code, Findings& findings,
               CheckSummary* summary = nullptr);

// The closing line: the counts and the free topic rows, or that there is
// nothing to report; a line before it when keywords were not checked against
// words.
void PrintCheckSummary(const CheckSummary& summary, std::ostream& out);

// The checks every pack and data file gets: the line ends, a byte 26 before
// the end, NUL bytes, UTF-8 text, size. Returns false when the file cannot be
// read as lines at all (then its content is not checked further).
bool CheckFileBytes(const std::string& name, const struct FileLines& file, Findings& findings);

// Where each block of the reply file `name` begins (the offset of its pattern
// line), as the engine's block reader reads the blocks.
std::vector<std::uint64_t> ReplyBlockOffsets(const std::string& name);

// Prints the findings of check DIR CODE; 1 when one is an error.
int RunCheck(const ToolArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace murlo::tools

// murlo-pack check DIR CODE: finds what in a language pack makes the program
// behave otherwise than its author meant — missing files, line ends the
// program does not read as lines, lost last entries, texts longer than their
// cells, blocks that swallow or hide other blocks, reply codes that do
// nothing, bar codes and continuation blocks that never meet, topic rows that
// are never reached, unsafe file names. Each finding names the file and line.
//
// The pack is read through the engine's own readers (the topic table, the
// counts, the block reader, the continuation check, the topic matcher, the
// reply interpreter run on each reply line); the files are also split into
// lines to report lengths and line ends where they stand.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "arguments.h"
#include "findings.h"

namespace murlo::tools {

// Checks the pack of `code` whose files lie under the prefix `directory`
// (empty, or ending with "/").
void CheckPack(const std::string& directory, const std::string& code, Findings& findings);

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

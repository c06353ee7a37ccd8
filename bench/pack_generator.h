// A deterministic generator of language packs and conversation lines for the
// benchmarks: the same sizes give the same bytes on every machine and run.
//
// A pack holds a general reply file (Resource) of a given number of blocks
// for statements and as many for questions, a topic table with a small reply
// file per topic, and the Language, fallback and idle files. Two shapes:
// - keywords: every block is a distinct keyword and a "*" capture, followed
//   by two reply lines and "---". Keywords all begin with one of "q", "x",
//   "z" and filler words hold none of those letters, so a line of fillers
//   alone can match no block: that is how the lines are made to fall through
//   to the fallback.
// - lead-ins, as real packs are written: every general block is one of four
//   lead-ins of common words, a keyword of common letters and a "*" capture
//   ("tell me about bacadu *"), so that many patterns share their first three
//   or four words with each other and with the lines. A line that falls
//   through has a lead-in and a filler word where the keyword would be.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace murlo::bench {

struct PackShape {
  int blocks = 1000;     // blocks of each general reply file (N and Q)
  int topics = 20;       // rows of the topic table
  int topicBlocks = 20;  // blocks of each topic reply file (N and Q)
  bool leadIns = false;  // the lead-in shape for the general files
};

// Writes the pack for the language code "en" into `directory` (which must
// exist; a closing "/" is added when missing). Returns false when a file
// could not be written.
bool WritePack(const std::string& directory, const PackShape& shape);

// One line of the person, as typed (no end mark added), and what it should
// lead to.
struct GeneratedLine {
  std::string text;
  enum Outcome { kGeneralBlock, kTopicBlock, kFallback } outcome;
};

// `count` lines for a pack of `shape`: 80 % name a block of the general file,
// 10 % a block of a topic file (with the topic's keyword), 10 % fillers only
// (exact shares when `count` is a multiple of 10, in a random order).
// About a third are questions; a quarter of the others name a topic too.
// For the lead-in shape: 90 % are a lead-in, the keyword of a general
// statement block and one to four fillers, 10 % fall through; all are
// statements and name no topic.
std::vector<GeneratedLine> GenerateLines(const PackShape& shape, int count);

// Writes the lines, one per LF-ended line (what a tool reads from stdin).
bool WriteLines(const std::string& path, const std::vector<GeneratedLine>& lines);

// The keyword of block `index` of a general file (kind 'N' or 'Q'), of block
// `index` of topic `topic`, and the keyword of topic `topic`.
std::string BlockKeyword(char kind, int index);
std::string TopicBlockKeyword(int topic, char kind, int index);
std::string TopicKeyword(int topic);
// The pattern of general block `index` in the lead-in shape.
std::string LeadInPattern(int index);

}  // namespace murlo::bench

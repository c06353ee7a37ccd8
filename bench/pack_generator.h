// A deterministic generator of language packs and conversation lines for the
// benchmarks: the same sizes give the same bytes on every machine and run.
//
// A pack holds a general reply file (Resource) of a given number of blocks
// for statements and as many for questions, a topic table with a small reply
// file per topic, and the Language, fallback and idle files. Every block is a
// distinct keyword and a "*" capture, followed by two reply lines and "---".
// Keywords all begin with one of "q", "x", "z" and filler words hold none of
// those letters, so a line of fillers alone can match no block: that is how
// the lines are made to fall through to the fallback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace murlo::bench {

struct PackShape {
  int blocks = 1000;     // blocks of each general reply file (N and Q)
  int topics = 20;       // rows of the topic table
  int topicBlocks = 20;  // blocks of each topic reply file (N and Q)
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
std::vector<GeneratedLine> GenerateLines(const PackShape& shape, int count);

// Writes the lines, one per LF-ended line (what a tool reads from stdin).
bool WriteLines(const std::string& path, const std::vector<GeneratedLine>& lines);

// The keyword of block `index` of a general file (kind 'N' or 'Q'), of block
// `index` of topic `topic`, and the keyword of topic `topic`.
std::string BlockKeyword(char kind, int index);
std::string TopicBlockKeyword(int topic, char kind, int index);
std::string TopicKeyword(int topic);

}  // namespace murlo::bench

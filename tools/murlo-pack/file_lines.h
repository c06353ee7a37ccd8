// A pack or data file as lines, the way the program reads it, for the
// checks that report by line: a line ends at a CR (an LF right after it
// belongs to the line end), a lone LF is a character of the line, and a byte
// 26 ends the file. Each line keeps its byte offset, so a position the engine
// reports (TextFile::Offset) maps to a line, and the number an editor shows
// for it (one more than the LFs before it).
//
// Bounded: a file larger than kMaxFileBytes, which the program does not open,
// is marked as such (and not read), or refused by ReadWholeFile. Only
// regular files are read: a FIFO or a device in a file's place is refused at
// once rather than waited on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

namespace murlo::tools {

constexpr std::uint64_t kMaxFileBytes = kMaxReadBytes;

enum class LineEnd { kCrLf, kCr, kEndOfFile };

struct FileLine {
  std::string text;      // the line without its line end; lone LFs included
  std::uint64_t offset;  // of its first byte
  int number;            // as an editor numbers it, from 1
  LineEnd end;
  int loneLineFeeds;      // LFs inside the line (each ends a line for an editor)
  int firstLoneLineFeed;  // editor number of the line the first of them ends; 0 when none
};

struct FileLines {
  bool opened = false;
  std::string name;  // the name it exists under (letter case as on disk)
  std::vector<FileLine> lines;
  std::uint64_t size = 0;           // bytes on disk
  bool tooLarge = false;            // larger than kMaxFileBytes: nothing was read
  std::int64_t endMarkOffset = -1;  // a byte 26 before the file's end stopped the reading
  bool hasCarriageReturn = false;
  bool hasLineFeed = false;
  bool looksLikeUtf8 = false;
  int firstNulLine = 0;  // editor number of the first line holding a NUL byte

  // The index of the line that starts at `offset`, or of the line holding it.
  std::size_t LineIndexAt(std::uint64_t offset) const;
};

// Opens `path` as the program does (letter case of the name does not matter)
// and splits it. A file that does not open gives `opened` false.
FileLines ReadFileLines(const std::string& path);
// The same for bytes in memory (for tests).
FileLines SplitFileLines(const std::string& bytes);

// The lines of a text file that is no pack file (a word list, the
// allow-list): each ends at an LF, with a CR before it dropped; the last may
// lack its line end.
std::vector<std::string_view> TextLines(std::string_view bytes);

// Appends the bytes of the file at `path` (the name as given) to `bytes`;
// false when it does not open or holds more than kMaxFileBytes.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace murlo::tools

// A transcript's bytes as lines, read a piece at a time, so that a large
// transcript costs no more memory than a small one: the source is read once
// to learn its encoding and its line ends, then again line by line. At most
// kKeptLineBytes of a line are kept, far more than any line the program
// logs or murlo-pack ask prints.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace murlo::tools {

constexpr std::size_t kKeptLineBytes = 16 * 1024;

// The bytes of a transcript: a file (its descriptor, which it closes) or
// bytes in memory (which must outlive it).
class TranscriptSource {
 public:
  explicit TranscriptSource(std::string_view bytes) : bytes_(bytes) {}
  explicit TranscriptSource(int fd) : fd_(fd) {}
  ~TranscriptSource();
  TranscriptSource(const TranscriptSource&) = delete;
  TranscriptSource& operator=(const TranscriptSource&) = delete;

  // Up to `size` bytes; 0 at the end (or when reading fails).
  std::size_t Read(char* buffer, std::size_t size);
  // Back to the first byte; false when that fails.
  bool Rewind();

 private:
  int fd_ = -1;
  std::string_view bytes_;
  std::size_t position_ = 0;
};

struct TranscriptFormat {
  bool utf8 = false;  // valid UTF-8 with at least one non-ASCII character
  bool log = false;   // CR LF line ends (a MURLO.LOG); else LF
};

// Reads the source through to learn its format; `cp437` forces CP437.
TranscriptFormat SniffTranscript(TranscriptSource& source, bool cp437);

// The lines of the source (from its current position) in the given line-end
// style; the last line needs no line end.
class TranscriptLines {
 public:
  TranscriptLines(TranscriptSource& source, bool log) : source_(source), log_(log) {}

  // The next line (its first kKeptLineBytes) and its number from 1; false
  // at the end.
  bool Next(std::string& line, int& number);

 private:
  bool Fill();

  TranscriptSource& source_;
  bool log_;
  char buffer_[64 * 1024];
  std::size_t position_ = 0, limit_ = 0;
  bool ended_ = false;
  int number_ = 0;
};

}  // namespace murlo::tools

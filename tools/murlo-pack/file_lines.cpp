// Splitting a file into the program's lines (see file_lines.h).
#include "file_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text_encoding.h"

namespace murlo::tools {

// Finds the first line that starts beyond `offset` and steps back one. With lines at 0, 5 and 12,
// offset 7 finds the line at 12 and gives index 1; offset 5 also gives 1. An offset past the last
// line's start gives the last line. With no lines the result is 0, so callers must check for an
// empty file first.
std::size_t FileLines::LineIndexAt(std::uint64_t offset) const {
  auto after = std::upper_bound(
      lines.begin(), lines.end(), offset,
      [](std::uint64_t value, const FileLine& line) { return value < line.offset; });
  if (after == lines.begin()) return 0;
  return static_cast<std::size_t>(after - lines.begin()) - 1;
}

FileLines SplitFileLines(const std::string& bytes) {
  FileLines file;
  file.opened = true;
  file.size = bytes.size();
  std::size_t end = bytes.size();
  const std::size_t mark = bytes.find(static_cast<char>(kEndOfFileMark));
  if (mark != std::string::npos) {
    end = mark;
    // A mark that is the file's very last byte cuts nothing off and is not recorded; `size` still
    // counts all bytes.
    if (mark + 1 < bytes.size()) file.endMarkOffset = static_cast<std::int64_t>(mark);
  }
  const std::string_view text(bytes.data(), end);
  file.looksLikeUtf8 = LooksLikeUtf8(text);

  int number = 1;
  std::size_t position = 0;
  // A line end at the very end of the text adds no empty line after it. `number` runs apart from
  // the index, as it counts LFs: "a\nb\r\nc" gives two lines, "a\nb" numbered 1 and "c" numbered
  // 3.
  while (position < text.size()) {
    FileLine line{{}, position, number, LineEnd::kEndOfFile, 0, 0};
    std::size_t stop = text.find('\r', position);
    if (stop == std::string_view::npos) stop = text.size();
    line.text.assign(text.substr(position, stop - position));
    for (char c : line.text) {
      if (c == '\n') {
        if (line.loneLineFeeds++ == 0) line.firstLoneLineFeed = number;
        ++number;
        file.hasLineFeed = true;
      } else if (c == '\0' && file.firstNulLine == 0) {
        file.firstNulLine = number;
      }
    }
    position = stop;
    if (position < text.size()) {  // at a CR
      file.hasCarriageReturn = true;
      ++position;
      if (position < text.size() && text[position] == '\n') {
        ++position;
        line.end = LineEnd::kCrLf;
        file.hasLineFeed = true;
        ++number;
      } else {
        // A bare CR ends the line but leaves `number` alone, so the next line shares the editor
        // number reached here.
        line.end = LineEnd::kCr;
      }
    }
    file.lines.push_back(std::move(line));
  }
  return file;
}

// The size check covers what `bytes` held before the call as well. On failure the part already
// read stays in `bytes`.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  const int fd = OpenRegularFile(path.c_str());
  if (fd < 0) return false;
  char buffer[1 << 16];
  bool whole = true;
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is tried again; otherwise 0 means the end of the file and a
    // negative count an error.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      whole = count == 0;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > kMaxFileBytes) {
      whole = false;
      break;
    }
  }
  ::close(fd);
  return whole;
}

FileLines ReadFileLines(const std::string& path) {
  FileLines file;
  // The program's own lookup decides whether the file exists, under which
  // name, and whether it is too large to be opened at all.
  TextFile probe;
  const int error = probe.OpenRead(path.c_str());
  probe.Close();
  // EFBIG goes on, so that a file too large to open is reported as such and not as missing.
  if (error != 0 && error != EFBIG) return file;
  char resolved[4096];
  if (!ResolveFileName(path.c_str(), resolved, sizeof resolved)) return file;
  std::string bytes;
  if (error == 0 && ReadWholeFile(resolved, bytes)) {
    file = SplitFileLines(bytes);
  } else {  // too large, or grown too large since
    file.opened = true;
    file.tooLarge = true;
  }
  // Set last, because the result of SplitFileLines replaces the whole struct and carries no name.
  file.name = resolved;
  return file;
}

// The views point into `bytes`, which must outlive them. Empty lines are kept: "a\r\n\nb" gives
// "a", "" and "b".
std::vector<std::string_view> TextLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t stop = bytes.find('\n', start);
    if (stop == std::string_view::npos) stop = bytes.size();
    std::string_view line = bytes.substr(start, stop - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = stop + 1;
  }
  return lines;
}

}  // namespace murlo::tools

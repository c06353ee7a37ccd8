// The readers of murlo-pack on hostile bytes: transcripts, the splitting of
// pack files into the program's lines, and the conversions between CP437 and
// UTF-8, which must give back what they were given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_lines.h"
#include "pack_convert.h"
#include "transcript.h"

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
  return 0;
}

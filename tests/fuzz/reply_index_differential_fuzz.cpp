// Differential fuzz target of the reply-file index: the search through the
// index (ReadIndexedReplyBlock) against the scan (ReadReplyBlock) on a
// random reply file and lines, bar mode included, each from the same state
// and the states carried from line to line. The offered rows, the rows,
// the captures, bar mode, the pattern line and what the trace is told must
// agree exactly. With flag bit 5 the same lines also go through the whole
// SearchReplyFile on disk, with the file replaced between lines, for a state
// that keeps indexes and one that keeps none: the screen and the state must
// agree.
//
// Input: a flag byte, then parts split at LF: the reply file (each byte one
// token of the format or the pattern language), the lines (the first byte of
// each a control byte: bit 0 bar mode, bit 1 replace the file before it on
// disk), and the bar text as the last part.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chat_state.h"
#include "conversation/pack_trace.h"
#include "conversation/reply_block_reader.h"
#include "conversation/reply_index.h"
#include "conversation/reply_matching.h"
#include "fuzz_support.h"

namespace {

using namespace std::string_view_literals;

// Tokens of a reply file: line ends and end lines often, so that files have
// many blocks; the pattern language's characters; words that lines hold.
constexpr std::string_view kFileTokens[] = {
    "\r\n---\r\n"sv, "\r\n---\r\n"sv, "\r\n---\r\n"sv, "\r\n"sv,   "\r\n"sv,   "\r\n"sv, "\n"sv,
    "\r"sv,          "---"sv,         "\r\n^M"sv,      "\r\n^F"sv, "|"sv,      "\\"sv,   "a"sv,
    "b"sv,           "A"sv,           "B"sv,           " "sv,      " "sv,      "_"sv,    "#"sv,
    "#1"sv,          "*"sv,           "@"sv,           "^"sv,      "."sv,      "?"sv,    "!"sv,
    "ab"sv,          "ba"sv,          "abba "sv,       "baba"sv,   "hello "sv, "you"sv,  "\x1a"sv,
    "\0"sv,          "c"sv,           "\xe1"sv};
constexpr char kLineAlphabet[] = "abAB  _.?!#*@^\\|1cheloyu";

std::string FileOf(std::string_view part) {
  std::string bytes;
  for (const char c : part) {
    bytes += kFileTokens[static_cast<unsigned char>(c) % std::size(kFileTokens)];
  }
  return bytes;
}

std::string Mapped(std::string_view part) {
  std::string text(part);
  for (char& c : text) {
    c = kLineAlphabet[static_cast<unsigned char>(c) % (sizeof kLineAlphabet - 1)];
  }
  return text;
}

// What the engine tells a watcher of a search, in order.
class Recorder : public murlo::PackTrace {
 public:
  void BlockRead(uint64_t offset) override { events.push_back(offset); }
  void BlockMatched(int offered) override { events.push_back(~static_cast<uint64_t>(offered)); }
  void ReplyFileOpened(const char* /*path*/, bool opened) override {
    events.push_back(opened ? 0xF11Eu : 0xC105Eu);
  }
  std::vector<uint64_t> events;
};

struct Line {
  uint8_t control;
  std::string text;
};

void Prepare(murlo::ChatState& state, uint8_t flags, std::string_view bar) {
  using namespace murlo;
  state.console.SetWindow(1, 3, 80, 23);
  state.userTable.users[0].sex = (flags & 1) ? 'F' : 'M';
  if (flags & 4) {
    for (auto& slot : state.captureSlots.numbered) AssignText(slot, "old");
    AssignText(state.captureSlots.starPhrase, "old phrase");
  }
  fuzz::SetBarText(state, bar);
  for (int month = 1; month <= 12; ++month) AssignText(state.languagePack.monthNames[month], "M");
}

void SetLine(murlo::ChatState& state, const Line& line) {
  murlo::ClearText(state.inputLine.cells);
  murlo::AssignText(state.inputLine.cells,
                    std::string_view(line.text).substr(0, murlo::kInputCells - 1));
  state.barMode = (line.control & 1) != 0;
}

void ExpectSameState(const murlo::ChatState& a, const murlo::ChatState& b) {
  if (std::memcmp(&a.captureSlots, &b.captureSlots, sizeof a.captureSlots) != 0) std::abort();
  if (std::memcmp(&a.responseBuffer, &b.responseBuffer, sizeof a.responseBuffer) != 0) {
    std::abort();
  }
  if (std::memcmp(a.patternLine, b.patternLine, sizeof a.patternLine) != 0) std::abort();
  if (a.barMode != b.barMode || a.replyFound != b.replyFound) std::abort();
}

// The search through the index against the scan, on the bytes in memory.
void CompareInMemory(const std::string& bytes, const std::vector<Line>& lines, uint8_t flags,
                     std::string_view bar) {
  using namespace murlo;
  TextFile source;
  if (flags & 0x10) {
    source.OpenMemoryInChunks(bytes.data(), bytes.size(), 1 + (flags >> 6) * 7);
  } else {
    source.OpenMemory(bytes.data(), bytes.size());
  }
  ReplyIndex index;
  if (!index.Build(source, (flags & 8) != 0, std::size_t{1} << 30)) std::abort();
  // The index is searched in what it was built from, as a search does.
  TextFile& indexed = source;

  MemoryBackend scanBackend;
  MemoryBackend indexBackend;
  auto scanned = fuzz::MakeState(scanBackend);
  auto looked = fuzz::MakeState(indexBackend);
  Prepare(*scanned, flags, bar);
  Prepare(*looked, flags, bar);
  Recorder scanTrace;
  Recorder indexTrace;
  scanned->trace = &scanTrace;
  looked->trace = &indexTrace;
  TextFile plain;
  for (const Line& line : lines) {
    SetLine(*scanned, line);
    SetLine(*looked, line);
    plain.OpenMemory(bytes.data(), bytes.size());
    const int expected = ReadReplyBlock(*scanned, plain);
    plain.Close();
    int got;
    if (index.HoldsBytes()) {
      TextFile kept;
      kept.OpenDeliveredBytes(index.Bytes().data(), index.Bytes().size());
      got = ReadIndexedReplyBlock(*looked, kept, index);
    } else {
      got = ReadIndexedReplyBlock(*looked, indexed, index);
    }
    if (got != expected) std::abort();
    ExpectSameState(*scanned, *looked);
    if (scanTrace.events != indexTrace.events) std::abort();
  }
}

// Replaces the reply file by a new one (a new inode, so that the identity
// changes whatever the timestamps' granularity).
void WriteReplyFile(const std::string& bytes) {
  const std::string fresh = murlo::fuzz::ScratchDirectory() + "Resource.new";
  std::FILE* out = std::fopen(fresh.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  if (std::rename(fresh.c_str(), (murlo::fuzz::ScratchDirectory() + "Resource.enN").c_str()) != 0)
    std::abort();
}

// The outcome of a search: -1 returned, else the exit code or -2 for a key
// script that ran out.
int Search(murlo::ChatState& state) {
  using namespace murlo;
  try {
    SearchReplyFile(state);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const ScriptEnded&) {
    return -2;
  }
  return -1;
}

void CompareOnDisk(const std::string& bytes, const std::vector<Line>& lines, uint8_t flags,
                   std::string_view bar) {
  using namespace murlo;
  WriteReplyFile(bytes);
  MemoryBackend scanBackend;
  MemoryBackend indexBackend;
  scanBackend.Type("ab");
  indexBackend.Type("ab");
  auto scanned = fuzz::MakeState(scanBackend);
  auto looked = fuzz::MakeState(indexBackend);
  Recorder scanTrace;
  Recorder indexTrace;
  for (auto* state : {scanned.get(), looked.get()}) {
    Prepare(*state, flags, bar);
    AssignText(state->languageDirectory, fuzz::ScratchDirectory());
    AssignText(state->replyFileName, "Resource");
    AssignText(state->activeLanguageCode, "en");
    state->lineKind = 'N';
  }
  scanned->trace = &scanTrace;
  looked->trace = &indexTrace;
  scanned->fileIndexes.SetBudget(0);
  // Files are replaced, never changed in place: readings are proven at once.
  looked->fileIndexes.SetRacyWindow(0);
  std::size_t edits = 0;
  for (const Line& line : lines) {
    if (line.control & 2) {
      // Another file: the same with a tail cut off, or with a block in front.
      const std::string other =
          (++edits % 2) ? bytes.substr(0, bytes.size() / 2) : "b\r\nFront.\r\n---\r\n" + bytes;
      WriteReplyFile(other);
    }
    SetLine(*scanned, line);
    SetLine(*looked, line);
    scanned->replyFound = false;
    looked->replyFound = false;
    if (Search(*scanned) != Search(*looked)) std::abort();
    if (scanned->dataFile.IsOpen() || looked->dataFile.IsOpen()) std::abort();
    ExpectSameState(*scanned, *looked);
    if (scanTrace.events != indexTrace.events) std::abort();
    if (scanned->console.screen().Text() != looked->console.screen().Text()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace murlo;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string bytes = FileOf(fuzz::NextPart(rest));
  std::vector<std::string_view> parts;
  while (!rest.empty() && parts.size() < 9) parts.push_back(fuzz::NextPart(rest));
  const std::string bar = parts.empty() ? std::string() : Mapped(parts.back());
  if (!parts.empty()) parts.pop_back();
  std::vector<Line> lines;
  for (const std::string_view part : parts) {
    if (part.empty()) continue;
    lines.push_back({static_cast<uint8_t>(part[0]), Mapped(part.substr(1))});
  }
  if (lines.empty()) lines.push_back({0, "ab."});

  CompareInMemory(bytes, lines, flags, bar);
  if (flags & 0x20) CompareOnDisk(bytes, lines, flags, bar);
  return 0;
}
